// One run of the program on a front-end, as every entry point has it: the
// main flow on a machine of its own, then the final frame, the display
// handed back, and how the run ended as an exit status.
#pragma once

#include <functional>
#include <string>

#include "flow/main_flow.h"
#include "machine/frontend.h"
#include "machine/journal.h"

// Exit statuses: an error (named); wrong arguments, or nothing to run on
// (an unsuitable terminal, no display, no window program, no lost race to
// resume); a break and a hang-up as a shell reports them.
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitHungUp = 129;
inline constexpr int kExitBroken = 130;

struct RunEnd {
  RunOutcome outcome = RunOutcome::Finished;
  // An error ended the run (a log that cannot be written, an error of the
  // system), saying this.
  bool failed = false;
  std::string error;
  // The error came before a resumed run went live (a log it cannot write, a
  // full disk, a log changed since the check): the resume is refused and
  // its journal kept.
  bool refused = false;

  // 0 finished, kExitError, kExitUsage (a refused resume), kExitBroken,
  // kExitHungUp; an end the front-end
  // asked for is that of `endSignal` (128 + its number), or 0 without one
  // (a closed window).
  int status(int endSignal) const;
  // True when the run ended the program's way (its end or the break), not
  // by the display's going or an end from outside: its journal is done with.
  bool programsWay() const {
    return !failed && (outcome == RunOutcome::Finished || outcome == RunOutcome::Broken);
  }
};

// Runs the program on `frontend`, keeping `journal` (none when null), until
// it ends; then shows the final frame and calls `handBack` (when given) to
// give the display back, whichever way the run ended. The logs are kept in
// `files`.
RunEnd runProgram(Frontend& frontend, Journal* journal, const std::function<void()>& handBack = {},
                  FileSystem& files = systemFiles());
