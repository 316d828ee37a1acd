// What one event of the window means: the keys it gives the program, or an
// action of the window itself. A pure function, so that it tests as a table
// and fuzzes on its own.
#pragma once

#include <SDL.h>

#include <vector>

#include "machine/key.h"

enum class WindowAction {
  None,
  // F12 or Print Screen: save the picture; the program never sees the key.
  Screenshot,
  // The window was closed: the run ends.
  Close,
  // The window's contents were lost or its size changed: draw it again.
  Redraw,
};

struct WindowInput {
  WindowAction action = WindowAction::None;
  // The keys for the program, in order (none when there is an action).
  std::vector<KeyOrWayOut> keys;
};

// Typed characters (SDL_TEXTINPUT) are one key each; Return (and the
// keypad's Enter), Escape, Backspace, F12 (and Print Screen) and the Ctrl
// keys are their kinds of machine/key_table.h, which says what they do;
// cursor, editing and function keys and Tab are KeyKind::Other. A key that
// types a character gives nothing on its own: its character comes as text.
WindowInput inputOf(const SDL_Event& event);
