// triven: the program's entry point on a terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "argument_text.h"
#include "command_line.h"
#include "run_journal.h"
#include "screenshot_key.h"
#include "terminal/charset.h"
#include "terminal/terminal_frontend.h"
#include "terminal/terminal_traits.h"
#include "window_exec.h"

namespace {

// Why this terminal cannot run the program, or empty when it can: one that
// cannot place the cursor (TERM unset, dumb or unknown), or a character set
// other than UTF-8, EUC-JP and Shift_JIS.
std::string unsuitableTerminal(const LocaleCharset& locale) {
  const char* term = std::getenv("TERM");
  const std::string_view name = term != nullptr ? term : "";
  if (name.empty()) return "needs a terminal that can place the cursor, but TERM is not set";
  if (name == "dumb" || name == "unknown")
    // Short enough for one line of 80 columns, also for TERM=unknown.
    return "TERM=" + std::string(name) +
           " cannot place the cursor; triven needs a terminal like xterm";
  if (!locale.charset)
    // The name may come from the environment as it is: shown safely. One
    // line of 80 columns for the usual names of a character set.
    return "needs UTF-8, EUC-JP or Shift_JIS, not " + shownArgument(locale.codeset) +
           " (try LANG=C.UTF-8)";
  return {};
}

// NO_COLOR is looked at first and wins over COLORTERM, but only when it has a value: NO_COLOR=1
// with COLORTERM=truecolor gives None, while an empty NO_COLOR with the same COLORTERM gives
// Direct.
ColourMode colourMode() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return ColourMode::None;
  const char* colourTerm = std::getenv("COLORTERM");
  const std::string_view announced = colourTerm != nullptr ? colourTerm : "";
  // The match is exact and case-sensitive, so TrueColor, 256color or nothing at all ends in
  // Standard.
  return announced == "truecolor" || announced == "24bit" ? ColourMode::Direct
                                                          : ColourMode::Standard;
}

int run(Charset charset, bool resume) {
  RunJournal journal;
  std::string note;
  if (!journalForRun(resume, journal, note)) return kExitUsage;
  TerminalOptions options;
  if (!note.empty()) options.startNote = "triven: " + note;
  options.colours = colourMode();
  options.charset = charset;
  // The terminal is asked what it is; where it does not answer, its names
  // say.
  options.environment = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  // F12: the real screen as a PNG file in the current directory.
  options.screenshot = takeScreenshot;
  TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO, options);
  journal.loss->show = [&frontend](const std::string& text) { frontend.note(text); };
  if (!frontend.start()) {
    std::fprintf(stderr, "triven: cannot set up the terminal: %s\n", std::strerror(errno));
    // A new run's journal goes; a lost run's stays for another try.
    endJournal(journal, !resume);
    return kExitUsage;
  }
  const RunEnd end = runProgram(frontend, journal.journal.get(), [&] { frontend.restore(); });
  // Only SIGTERM asks a terminal run to end: it ends as the signal would.
  return finishRun(end, journal, SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseCommandLine(WhichProgram::Terminal, argc, argv);
  if (options.action != Options::Action::Run)
    return answerWithoutRunning(WhichProgram::Terminal, options);
  // Listing and forgetting need neither a terminal nor a window.
  if (const auto status = listOrForget(options)) return *status;
  if (options.window) return replaceWithWindowProgram(options.scale, options.resume);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("triven: standard input and output must be a terminal\n", stderr);
    return kExitUsage;
  }
  const LocaleCharset locale = localeCharset();
  if (const std::string problem = unsuitableTerminal(locale); !problem.empty()) {
    std::fprintf(stderr, "triven: %s\n", problem.c_str());
    return kExitUsage;
  }
  return run(*locale.charset, options.resume);
}
