// The same frames drawn through ncurses, for comparison with the renderer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bench/race_frames.h"

// The bytes ncurses sends to draw the frames (characters, colours,
// underline and cursor as in the frames) for the terminal type `term`;
// nothing when ncurses cannot be set up for it. The bytes ncurses sends when
// it starts and ends are not counted.
std::optional<std::size_t> cursesBytes(const std::vector<Frame>& frames, const std::string& term);

// The nanoseconds ncurses takes for the frames, each given only the rows
// that changed since the frame before (the first given whole): the rows
// written into its window, then wnoutrefresh and doupdate (which writes the
// bytes to a file), summed over the frames; nothing when ncurses cannot be
// set up for `term`.
std::optional<double> cursesChangedRowsNs(const std::vector<Frame>& frames,
                                          const std::string& term);

// ncurses on the process's own terminal (TERM, standard input and output),
// in its colours, raw, for a program that draws the frames as keys come.
class CursesTerminal {
 public:
  CursesTerminal();
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;
  bool ready() const { return ready_; }
  // Draws the frame's rows for which `rows[row]` is true, then the cursor.
  void draw(const Frame& frame, const std::vector<bool>& rows);

 private:
  bool ready_ = false;
};
