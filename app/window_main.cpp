// triven-window: the program in a window of its own, started by
// `triven --window [--scale N] [--resume]` (or directly, with the same
// arguments, --window among them or not).
#include "command_line.h"
#include "run_journal.h"
#include "window_run.h"

int main(int argc, char** argv) {
  const Options options = parseCommandLine(WhichProgram::Window, argc, argv);
  if (options.action != Options::Action::Run)
    return answerWithoutRunning(WhichProgram::Window, options);
  if (const auto status = listOrForget(options)) return *status;
  return runInSdlWindow(options.scale, options.resume);
}
