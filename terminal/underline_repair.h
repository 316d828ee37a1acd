// The repair of an underline drawn wider than its text, a pass of its own
// beside the renderer, which runs it only where the terminal's traits say
// so (TerminalTraits::widensUnderline).
//
// xterm with a core font whose widest glyph is two cells (Unifont) draws
// the underline of what it draws in one go (one-cell characters sent with
// nothing between them, or a single double-cell character) twice as wide
// as its text: over the cells after it, in the text colour, and at the
// right edge into the window's inner border, which nothing written paints
// again. A full redraw paints over that line with the cells that follow.
// The pass watches the characters the renderer sends in a row: it cuts an
// underlined stretch before its line would run past the last column, and
// names the cells a line ran over that must be drawn again, as a full
// redraw draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/term_image.h"

class WideUnderlineRepair {
 public:
  // The pen a character is sent with.
  struct Pen {
    bool underline = false;
    bool reverse = false;
    std::int8_t foreground = 0;  // the text colour, which the line takes
  };

  // A row's drawing begins; nothing of the row before counts.
  void startRow();
  // Before a character `cells` wide is sent at `column` with `pen`, to the
  // end of `out`: an underlined stretch about to run its line past the
  // last column is cut here (a backspace and the character before sent
  // again, starting the next stretch; or, where that is not possible, a
  // repeated SGR 4 that ends the stretch).
  void beforeCharacter(int column, int cells, const Pen& pen, std::string& out);
  // After it: its bytes are those of `out` from `start`.
  void afterCharacter(const TermCell& cell, int cells, std::size_t start, const std::string& out);
  // The row's drawing ends.
  void endRow();

  // The last cell after `drawnTo` that a line ran over and that shows
  // another line or none (0 when there is none): a cell is underlined in
  // its text colour, and the blank beside a mark in the line's colour.
  // Without colours only whether a cell is underlined counts.
  int lastOverrunCell(const TermImage& wanted, int row, int drawnTo, bool colours) const;

 private:
  // What the terminal draws in one go.
  struct Stretch {
    int first = 0;  // 0: none open
    int cells = 0;
    bool wide = false;
    bool underline = false;
    bool reverse = false;
    std::int8_t colour = 0;
    std::size_t end = 0;  // the output's size after its last character
    // The last character: its bytes as sent, its length in UTF-8.
    std::string lastBytes;
    std::uint8_t lastLength = 0;
  };
  // Cells a stretch's underline ran over.
  struct Overrun {
    int from = 0;
    int to = 0;
    std::int8_t colour = 0;
    bool reverse = false;
  };

  void closeStretch();
  static Overrun overrunOf(const Stretch& s);

  Stretch stretch_;
  std::vector<Overrun> overruns_;  // of the row being drawn
};
