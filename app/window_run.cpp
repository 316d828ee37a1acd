// The program in a window.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "run_journal.h"
#include "window/window_frontend.h"
#include "window_arguments.h"

// For builds with LeakSanitizer: libdbus, which SDL uses on X11, keeps an
// allocation of its own until dbus_shutdown(), which SDL leaves uncalled.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {
// As on the terminal: the status a shell reports for a break.
constexpr int kExitBroken = 130;
}  // namespace

int runInWindow(int scale, bool resume) {
  WindowOptions options;
  options.scale = scale;
  int endSignal = 0;
  int status = 0;
  RunJournal journal;
  if (!journalForRun(resume, journal, options.startNote)) return 2;
  std::string left;
  {
    WindowFrontend frontend;
    if (const std::string why = frontend.open(options); !why.empty()) {
      std::fprintf(stderr, "%s\n", why.c_str());
      // A new run's journal goes; a lost run's stays for another try.
      endJournal(journal, !resume);
      return 2;
    }
    Machine machine(frontend);
    attach(machine, journal);
    Console console(machine);
    try {
      const RunOutcome outcome = runMainFlow(console);
      frontend.show(machine.screen(), machine.plane());
      // A closed window or a signal keeps the journal, for --resume; a run
      // that ended the program's way names the lost races still waiting.
      const bool programsWay = outcome == RunOutcome::Finished || outcome == RunOutcome::Broken;
      left = endJournal(journal, programsWay);
      if (!programsWay) left.clear();
      switch (outcome) {
        case RunOutcome::Finished:
          status = 0;
          break;
        case RunOutcome::Broken:
          status = kExitBroken;
          break;
        case RunOutcome::HungUp:
        case RunOutcome::EndRequested:
          // Closing the window is the ordinary way to leave a window: the
          // run ends well. A signal's end is reported as the signal's.
          endSignal = frontend.endSignal();
          status = 0;
          break;
      }
    } catch (const std::exception& e) {
      frontend.show(machine.screen(), machine.plane());
      std::fprintf(stderr, "triven: %s\n", e.what());
      endJournal(journal, true);
      status = 1;
    }
  }
  if (!left.empty()) std::fprintf(stderr, "%s\n", left.c_str());
  // The window is gone and the log closed: end as the signal would have.
  if (endSignal != 0) {
    std::signal(endSignal, SIG_DFL);
    std::raise(endSignal);
    return 128 + endSignal;
  }
  return status;
}
