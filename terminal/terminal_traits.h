// What a terminal is known to take, from what it says it is when asked
// (terminal/terminal_probe.h) or, where it does not answer, from the names
// it runs under: the underline colour, a title that can be put back, block
// glyphs drawn whole, a clear in the current background.
#pragma once

#include <functional>
#include <string>

#include "terminal/terminal_probe.h"

struct TerminalTraits {
  // SGR 58 in the colon form is taken whole (or ignored whole). GNU screen,
  // mlterm, rxvt-unicode and the Linux console read 58:5:11 as 58;5;11, and
  // 5 is blink: they get no underline colour (a blank cell's underline still
  // takes the grid's colour through its text colour).
  bool underlineColour = true;
  // The title can be saved and put back (CSI 22;0 t and 23;0 t). Where it
  // cannot, the title is left alone.
  bool titleStack = true;
  // The terminal draws the block glyphs ▏▕ itself, edge to edge, and
  // ambiguous characters one cell wide: a vertical line there is ▏ or ▕
  // (⎸⎹ come from the font, shorter than the cell in many).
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
  // Each run of cells of one rendition is painted clipped to its cells: a
  // two-cell glyph in a one-cell place is cut by a next cell of another
  // rendition, so the blank after a mark takes the mark's own colours.
  bool clipsRuns = false;
  // The terminal takes 24-bit colour and says so itself (COLORTERM=truecolor),
  // but that variable did not reach the program (ssh, su, env -i): exact
  // colours all the same.
  bool directColour = false;
};

// The terminals told apart, by their answers or their names.
enum class TerminalKind {
  Unknown,
  Xterm,
  Vte,
  Konsole,
  Alacritty,
  St,
  Kitty,
  Foot,
  WezTerm,
  WindowsTerminal,
  Mlterm,
  RxvtUnicode,
  Tmux,
  GnuScreen,
  LinuxConsole,
};

// The environment: a variable's value, empty when unset.
using Environment = std::function<std::string(const char*)>;

// Which terminal this is: what it answered where it did (its XTVERSION
// name, its secondary attributes, st by its primary ones and its TERM),
// otherwise what the variables TERM, TMUX, STY, MLTERM, KITTY_WINDOW_ID,
// XTERM_VERSION, VTE_VERSION, KONSOLE_VERSION, WT_SESSION and TERM_PROGRAM
// say. Variables do not cross ssh or su; the answers do.
TerminalKind terminalKind(const TerminalAnswers& answers, const Environment& variable);

// The traits of that terminal: its row of the table, the block glyphs only
// where it drew the ambiguous character one cell wide (or, not asked, is
// kitty), no underline colour under a TERM of screen, and 24-bit colour
// where the terminal announces it itself and COLORTERM is not set.
TerminalTraits terminalTraits(const TerminalAnswers& answers, const Environment& variable);
