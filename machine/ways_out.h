// The ways a run can end other than by the user's answer. A front-end hands
// one to the machine in place of a key (KeyOrWayOut, machine/key.h); the
// machine throws it out of the key read as WayOutTaken, and the main flow
// ends the run by it.
#pragma once

enum class WayOut {
  // The break key (Ctrl+C, or SIGINT): "*Break*" is shown, the log closed.
  Break,
  // The display has gone (a terminal hung up): nothing more is shown.
  HangUp,
  // The front-end asks the program to end (SIGTERM, a closed window): the
  // log is closed and nothing is asked.
  EndRequested,
};

// Thrown out of a key read when the front-end hands over a way out.
struct WayOutTaken {
  WayOut way;
};
