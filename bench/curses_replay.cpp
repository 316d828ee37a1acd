#include "bench/curses_replay.h"

#include <sys/stat.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <utility>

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

// Colour pairs for every text and background colour of the machine:
// pairFor numbers the pairs by ANSI colour; the colour numbers of ncurses
// are the ANSI ones.
void startColours() {
  start_color();
  for (int f = 0; f < 16; ++f)
    for (int b = 0; b < 16; ++b)
      init_pair(static_cast<short>(1 + f * 16 + b), static_cast<short>(f), static_cast<short>(b));
}

// Draws the frame's rows (those for which `drawn` is true), then the cursor.
template <class Rows>
void drawFrame(const Frame& frame, Rows drawn) {
  const TermImage& image = frame.image;
  for (int r = 1; r <= image.rows; ++r) {
    if (!drawn(r)) continue;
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

// Runs `draw` on an ncurses screen of the frames' size for `term`, its
// output going to a file; returns what draw returns and the bytes written.
template <class Draw>
std::optional<std::pair<double, std::size_t>> onCurses(const std::vector<Frame>& frames,
                                                       const std::string& term, Draw draw) {
  std::setlocale(LC_ALL, "C.UTF-8");
  // Not a terminal: ncurses takes its size from the environment.
  setenv("LINES", std::to_string(frames.front().image.rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(kScreenColumns).c_str(), 1);
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) return std::nullopt;
  SCREEN* screen = newterm(term.c_str(), out, in);
  std::optional<std::pair<double, std::size_t>> total;
  if (screen != nullptr) {
    set_term(screen);
    startColours();
    const long start = fileSize(out);
    const double result = draw();
    total = {result, static_cast<std::size_t>(fileSize(out) - start)};
    endwin();
    delscreen(screen);
  }
  std::fclose(in);
  std::fclose(out);
  return total;
}

}  // namespace

std::optional<std::size_t> cursesBytes(const std::vector<Frame>& frames, const std::string& term) {
  if (frames.empty()) return std::size_t{0};
  auto result = onCurses(frames, term, [&] {
    for (const Frame& frame : frames) drawFrame(frame, [](int) { return true; });
    return 0.0;
  });
  if (!result) return std::nullopt;
  return result->second;
}

std::optional<double> cursesChangedRowsNs(const std::vector<Frame>& frames,
                                          const std::string& term) {
  if (frames.empty()) return 0.0;
  auto result = onCurses(frames, term, [&] {
    using Clock = std::chrono::steady_clock;
    Clock::duration total{};
    const TermImage* before = nullptr;
    for (const Frame& frame : frames) {
      const TermImage& now = frame.image;
      // The rows that changed, found before the clock starts.
      std::vector<bool> changed(static_cast<std::size_t>(now.rows + 1), before == nullptr);
      for (int r = 1; before != nullptr && r <= now.rows; ++r)
        for (int c = 1; c <= kScreenColumns && !changed[static_cast<std::size_t>(r)]; ++c)
          changed[static_cast<std::size_t>(r)] = !(now.at(r, c) == before->at(r, c));
      const auto start = Clock::now();
      drawFrame(frame, [&](int r) { return changed[static_cast<std::size_t>(r)]; });
      total += Clock::now() - start;
      before = &now;
    }
    return std::chrono::duration<double, std::nano>(total).count();
  });
  if (!result) return std::nullopt;
  return result->first;
}

CursesTerminal::CursesTerminal() {
  if (newterm(nullptr, stdout, stdin) == nullptr) return;
  startColours();
  raw();
  noecho();
  ready_ = true;
}

CursesTerminal::~CursesTerminal() {
  if (ready_) endwin();
}

void CursesTerminal::draw(const Frame& frame, const std::vector<bool>& rows) {
  drawFrame(frame, [&](int r) { return rows[static_cast<std::size_t>(r)]; });
}
