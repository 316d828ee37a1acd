// What a terminal is known to take, from the names it runs under: the
// underline colour, a title that can be put back, box glyphs drawn whole,
// a clear in the current background.
#pragma once

#include <functional>
#include <string>

struct TerminalTraits {
  // SGR 58 in the colon form is taken whole (or ignored whole). GNU screen,
  // mlterm, rxvt-unicode and the Linux console read 58:5:11 as 58;5;11, and
  // 5 is blink: they get no underline colour (a blank cell's underline still
  // takes the grid's colour through its text colour).
  bool underlineColour = true;
  // The title can be saved and put back (CSI 22;0 t and 23;0 t). Where it
  // cannot, the title is left alone.
  bool titleStack = true;
  // kitty draws the block glyphs ▏▕ itself, edge to edge, but ⎸⎹ from
  // the font (dashed in some): a vertical line there is ▏ or ▕.
  bool drawsBoxGlyphs = false;
  // A clear erases the cells in the current background (the terminal has
  // "bce"), so that a cleared row in the background need not be written.
  // GNU screen erases in the default background unless told otherwise.
  bool erasesInBackground = true;
};

// The traits of the terminal these environment variables describe (TERM,
// TMUX, STY, MLTERM, KITTY_WINDOW_ID); `variable` gives a variable's value,
// empty when unset.
TerminalTraits terminalTraits(const std::function<std::string(const char*)>& variable);
