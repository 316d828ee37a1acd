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
  // The underline of what the terminal draws in one go may run on past its
  // text and into the window's border, where nothing written paints it
  // again: xterm does so with a core font whose widest glyph is two cells
  // (Unifont), so each frame cuts and mends such lines there.
  bool widensUnderline = false;
};

// The traits of the terminal these environment variables describe (TERM,
// TMUX, STY, MLTERM, KITTY_WINDOW_ID, XTERM_VERSION); `variable` gives a variable's value,
// empty when unset.
TerminalTraits terminalTraits(const std::function<std::string(const char*)>& variable);
