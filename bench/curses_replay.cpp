#include "bench/curses_replay.h"

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "terminal/colour_map.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

namespace {

long fileSize(std::FILE* f) {
  std::fflush(f);
  struct stat st {};
  return fstat(fileno(f), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Colour pairs for every text and background colour of the machine.
short pairFor(int foreground, int background) {
  return static_cast<short>(1 + textAnsi(foreground) * 16 + planeAnsi(background));
}

void drawFrame(const Frame& frame) {
  const TermImage& image = frame.image;
  for (int r = 1; r <= image.rows; ++r) {
    // A plain blank's text colour does not matter: it keeps the one before,
    // so that ncurses is not made to change colours for nothing.
    int lastForeground = 7;
    for (int c = 1; c <= kScreenColumns; ++c) {
      const TermCell& cell = image.at(r, c);
      if (cell.span == Span::Trail) continue;
      const int foreground = cell.foreground == kAnyColour ? lastForeground : cell.foreground;
      lastForeground = foreground;
      wchar_t text[2] = {L' ', 0};
      std::mbstate_t state{};
      const std::string_view utf8 = cell.character();
      if (std::mbrtowc(&text[0], utf8.data(), utf8.size(), &state) > utf8.size()) text[0] = L' ';
      attr_t attributes = A_NORMAL;
      if (cell.underline != kNoLine) attributes |= A_UNDERLINE;
      if (cell.reverse) attributes |= A_REVERSE;
      cchar_t wide{};
      setcchar(&wide, text, attributes, pairFor(foreground, cell.background), nullptr);
      mvwadd_wch(stdscr, r - 1, c - 1, &wide);
      // ncurses takes a character it counts one cell wide (an ambiguous one)
      // as narrow: the second cell is then a blank.
      if (cell.span == Span::Lead && wcwidth(text[0]) < 2 && c < kScreenColumns) {
        setcchar(&wide, L" ", attributes, pairFor(foreground, cell.background), nullptr);
        mvwadd_wch(stdscr, r - 1, c, &wide);
      }
    }
  }
  wmove(stdscr, frame.cursorRow - 1, frame.cursorColumn - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace

std::optional<std::size_t> cursesBytes(const std::vector<Frame>& frames, const std::string& term) {
  if (frames.empty()) return std::size_t{0};
  std::setlocale(LC_ALL, "C.UTF-8");
  // Not a terminal: ncurses takes its size from the environment.
  setenv("LINES", std::to_string(frames.front().image.rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(kScreenColumns).c_str(), 1);
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) return std::nullopt;
  SCREEN* screen = newterm(term.c_str(), out, in);
  std::optional<std::size_t> total;
  if (screen != nullptr) {
    set_term(screen);
    start_color();
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 16; ++b) {
        // pairFor numbers the pairs by ANSI colour; the colour numbers of
        // ncurses are the ANSI ones.
        init_pair(static_cast<short>(1 + f * 16 + b), static_cast<short>(f), static_cast<short>(b));
      }
    const long start = fileSize(out);
    for (const Frame& frame : frames) drawFrame(frame);
    total = static_cast<std::size_t>(fileSize(out) - start);
    endwin();
    delscreen(screen);
  }
  std::fclose(in);
  std::fclose(out);
  return total;
}
