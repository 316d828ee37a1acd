// triven_curses_player: the benchmark race's frames drawn by ncurses on a
// real terminal, one frame for each key read from standard input, as a
// program built on ncurses would draw them (the rows that changed written
// into its window, then wnoutrefresh and doupdate). The whole-process
// figure of the benchmark times it beside the program itself.
#include <unistd.h>

#include <clocale>
#include <vector>

#include "bench/curses_replay.h"
#include "bench/race_frames.h"

int main() {
  std::vector<Frame> frames;
  playBenchmarkRace(&frames);
  if (frames.empty()) return 1;
  // Which rows each frame changes, found before any key comes.
  std::vector<std::vector<bool>> changed;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const TermImage& now = frames[i].image;
    std::vector<bool> rows(static_cast<std::size_t>(now.rows + 1), i == 0);
    for (int r = 1; i > 0 && r <= now.rows; ++r)
      for (int c = 1; c <= kScreenColumns && !rows[static_cast<std::size_t>(r)]; ++c)
        rows[static_cast<std::size_t>(r)] = !(now.at(r, c) == frames[i - 1].image.at(r, c));
    changed.push_back(std::move(rows));
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  CursesTerminal terminal;
  if (!terminal.ready()) return 1;
  terminal.draw(frames[0], changed[0]);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1) break;
    terminal.draw(frames[i], changed[i]);
  }
  return 0;
}
