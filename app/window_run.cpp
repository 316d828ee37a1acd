#include "window_run.h"

#include <cstdio>
#include <string>

#include "run_journal.h"
#include "window/window_frontend.h"

// For builds with LeakSanitizer: libdbus, which SDL uses on X11, keeps an
// allocation of its own until dbus_shutdown(), which SDL leaves uncalled.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int runInSdlWindow(int scale, bool resume) {
  WindowOptions options;
  options.scale = scale;
  RunJournal journal;
  if (!journalForRun(resume, journal, options.startNote)) return kExitUsage;
  RunEnd end;
  int endSignal = 0;
  {
    WindowFrontend frontend;
    if (const std::string why = frontend.open(options); !why.empty()) {
      std::fprintf(stderr, "%s\n", why.c_str());
      // A new run's journal goes; a lost run's stays for another try.
      endJournal(journal, !resume);
      return kExitUsage;
    }
    journal.loss->show = [&frontend](const std::string& text) { frontend.note(text); };
    end = runProgram(frontend, journal.journal.get());
    journal.loss->show = nullptr;
    // Closing the window is the ordinary way to leave it: the run ends well.
    // A signal's end is reported as the signal's.
    endSignal = frontend.endSignal();
  }
  // The window is gone: the run's end is told, and a signal's end is the
  // signal's.
  return finishRun(end, journal, endSignal);
}
