/*
 * Runs the main flow on a machine of its own, turns an exception into a recorded error, and maps
 * the result to an exit status.
 */
#include "flow/run_program.h"

#include <exception>

#include "console/console.h"
#include "machine/machine.h"

int RunEnd::status(int endSignal) const {
  // Checked before the outcome, which still reads Finished after an exception.
  if (refused) return kExitUsage;
  if (failed) return kExitError;
  switch (outcome) {
    case RunOutcome::Finished:
      return 0;
    case RunOutcome::Broken:
      return kExitBroken;
    case RunOutcome::HungUp:
      return kExitHungUp;
    case RunOutcome::EndRequested:
      // Signal 15, for example, gives 143.
      return endSignal != 0 ? 128 + endSignal : 0;
  }
  return 0;
}

RunEnd runProgram(Frontend& frontend, Journal* journal, const std::function<void()>& handBack,
                  FileSystem& files) {
  Machine machine(frontend);
  machine.setJournal(journal);
  machine.setFiles(files);
  Console console(machine);
  RunEnd end;
  try {
    end.outcome = runMainFlow(console);
  } catch (const std::exception& e) {
    // The screen as it is stays shown, then the error is named.
    end.failed = true;
    end.error = e.what();
    // A journal not yet live means the error came during the replay.
    end.refused = journal != nullptr && !journal->live();
  }
  // A refused resume shows nothing of its replay.
  if (!end.refused) frontend.show(machine.screen(), machine.plane());
  if (handBack) handBack();
  return end;
}
