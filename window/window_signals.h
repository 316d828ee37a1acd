// SIGINT, SIGTERM and SIGHUP while the window is open. They are blocked in
// every thread and taken by a thread of their own, which posts each as an
// SDL event: so a signal wakes the event wait as a key does, and is acted on
// in order with the keys. SIGINT is the break key; SIGTERM and SIGHUP (the
// terminal the window was started from has gone) ask the program to end.
#pragma once

#include <SDL.h>

namespace window_signals {

// Starts taking the signals (once SDL's events are up); false when the
// thread cannot be started: the signals then keep their usual effect.
bool start();
// Gives the signals back their usual effect; does nothing when not started.
void stop();

// The SDL event type of a signal (its number in event.user.code), or 0
// while not started.
Uint32 eventType();

}  // namespace window_signals
