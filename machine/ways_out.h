// The ways a run can end other than by the user's answer: thrown out of a
// key read by the machine when the front-end reports them (see frontend.h).
#pragma once

// The break key (Ctrl+C, or SIGINT): "*Break*" is shown, the log closed.
struct BreakRequested {};
// The display has gone (a terminal hung up): nothing more is shown.
struct HungUp {};
// The front-end asks the program to end (SIGTERM, a closed window): the log
// is closed and nothing is asked.
struct EndRequested {};
