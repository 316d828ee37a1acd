// The contract between the machine and whatever shows it: a terminal, or a
// script in the tests. A front-end is asked for keys; before it hands one
// over it brings its display up to date with the screen and the plane.
#pragma once

#include "machine/clock.h"
#include "machine/graphic_plane.h"
#include "machine/key.h"
#include "machine/text_screen.h"

enum class KeyWait { Block, Poll };

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Shows the screen and plane as they are now, then returns the next key.
  // With KeyWait::Block it waits for one; with KeyWait::Poll it returns an
  // empty text at once when no key is pending.
  virtual Key nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) = 0;

  // Shows the screen and plane, then sleeps until a key is pending (without
  // taking it), so that a polling loop costs no processor time.
  virtual void awaitKey(const TextScreen& screen, const GraphicPlane& plane) = 0;

  // Shows the screen and plane as they are now, without waiting: called before
  // the log records a line, so that the log never holds what the screen has
  // not yet shown.
  virtual void show(const TextScreen& /*screen*/, const GraphicPlane& /*plane*/) {}

  // Sounds the beeper once.
  virtual void beep() = 0;

  virtual DateTime now() = 0;
};
