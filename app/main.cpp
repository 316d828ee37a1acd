// triven: the program's entry point on a terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "argument_text.h"
#include "run_journal.h"
#include "screenshot_key.h"
#include "terminal/charset.h"
#include "terminal/terminal_frontend.h"
#include "terminal/terminal_traits.h"
#include "window_arguments.h"

#ifndef TRIVEN_VERSION
#define TRIVEN_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsageLine =
    "Usage: triven [--help | --version | [--window [--scale N]] [--resume]]\n";
constexpr const char* kUsage =
    "Usage: triven [--help | --version | [--window [--scale N]] [--resume]]\n"
    "Predicts a horse race from the grades you give each runner. Runs in a\n"
    "terminal of at least 80 columns and 24 rows whose character set (from the\n"
    "locale) is UTF-8, EUC-JP or Shift_JIS, or in a window:\n"
    "  --window     the real 640x400 screen in a window of its own instead\n"
    "  --scale N    the window's scale, 1 to 8 (by default the largest of 1 to 3\n"
    "               that fits the display)\n"
    "  --resume     go on with the newest race that was lost before its end (a\n"
    "               hang-up, a kill, a closed window): its keys are replayed and\n"
    "               its log ends as if nothing had happened\n"
    "  -h, --help   this text; -V, --version: the version\n"
    "\n"
    "Keys:\n"
    "  Y or N             a yes/no question\n"
    "  digits, RET        a number: runners, menu choices, race number\n"
    "  two digits         the weight carried, 48 to 65\n"
    "  A B C D E          a grade or mark, one key, A best (as the prompt lists)\n"
    "  BS, Ctrl+U, Ctrl+W take back a character, the whole line, the last word\n"
    "  8 2 4 6, RET, ESC  correction editor: move the dark cell, re-enter it, leave\n"
    "  Ctrl+L             draw the screen again\n"
    "  F12                save the screen as triven-YYYYMMDD-HHMMSS.png here\n"
    "                     (in the window also Print Screen)\n"
    "  Ctrl+C             end at once (the log keeps what it holds)\n"
    "\n"
    "Environment:\n"
    "  NO_COLOR           when set, no colours (the dark cell in reverse video)\n"
    "  COLORTERM          truecolor or 24bit: the exact colours\n"
    "\n"
    "Log: with the log chosen, each race is appended to yymmddRZ.TXT (today's\n"
    "date) in the current directory, in Shift-JIS; to read it:\n"
    "  iconv -f SHIFT_JIS -t UTF-8 yymmddRZ.TXT\n"
    "\n"
    "Journal: every run keeps its keys in $XDG_STATE_HOME/triven/ (by default\n"
    "~/.local/state/triven/) until it ends with the closing question or Ctrl+C.\n"
    "\n"
    "Exit status: 0 ended (or the window closed), 1 an error (named), 2 usage,\n"
    "an unsuitable terminal or no display, 129 hung up, 130 Ctrl+C, 143 SIGTERM.\n";

// Why this terminal cannot run the program, or empty when it can: one that
// cannot place the cursor (TERM unset, dumb or unknown), or a character set
// other than UTF-8, EUC-JP and Shift_JIS.
std::string unsuitableTerminal(const LocaleCharset& locale) {
  const char* term = std::getenv("TERM");
  // An unset TERM and an empty one become the same case, since a string_view must not be made from
  // a null pointer.
  const std::string_view name = term != nullptr ? term : "";
  if (name.empty()) return "needs a terminal that can place the cursor, but TERM is not set";
  if (name == "dumb" || name == "unknown")
    return "needs a terminal that can place the cursor, such as xterm (TERM=" + std::string(name) +
           " cannot)";
  // Tested after TERM, so where both are unsuitable the message is about TERM. The empty return
  // below therefore means that charset holds a value, which main relies on when it dereferences
  // it.
  if (!locale.charset)
    // The name may come from the environment as it is: shown safely.
    return "the locale's character set is " + shownArgument(locale.codeset) +
           "; triven needs UTF-8, EUC-JP or Shift_JIS (for instance LANG=C.UTF-8)";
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

// Sets up the journal before the terminal, so that a resume that cannot be made is reported on an
// ordinary screen. Once the journal is there, the ways out lead through endJournal or finishRun,
// which settle whether it stays for a later resume.
int run(Charset charset, bool resume) {
  RunJournal journal;
  std::string note;
  if (!journalForRun(resume, journal, note)) return 2;
  TerminalOptions options;
  if (!note.empty()) options.startNote = "triven: " + note;
  options.colours = colourMode();
  options.charset = charset;
  // The lookup gives an empty string for an unset variable, because a std::string must not be
  // built from null; terminalTraits cannot tell the two apart.
  options.traits = terminalTraits([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  });
  // F12: the real screen as a PNG file in the current directory.
  options.screenshot = takeScreenshot;
  TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO, options);
  if (!frontend.start()) {
    // errno is read here, ahead of endJournal, whose file work could overwrite it.
    std::fprintf(stderr, "triven: cannot set up the terminal: %s\n", std::strerror(errno));
    // A new run's journal goes; a lost run's stays for another try.
    endJournal(journal, !resume);
    return 2;
  }
  // runProgram gets a bare pointer, null where no journal could be kept; ownership stays with the
  // RunJournal, which finishRun still needs. The lambda lets it restore the terminal while
  // frontend is still alive.
  const RunEnd end = runProgram(frontend, journal.journal.get(), [&] { frontend.restore(); });
  // Only SIGTERM asks a terminal run to end: it ends as the signal would.
  return finishRun(end, journal, SIGTERM);
}

}  // namespace

// Decides in order: the window, --help and --version, a wrong command line, then the terminal run.
// The tests of the terminal come last, so --help works even when standard output is a pipe.
int main(int argc, char** argv) {
  // A command line with --window or --scale is settled here, errors included, and does not reach
  // the code below: --help --window ends with status 2 and names --help as an unknown option.
  if (const auto status = runWindowIfAsked(argc, argv)) return *status;
  const bool resume = argc == 2 && std::string_view(argv[1]) == "--resume";
  if (argc > 1 && !resume) {
    const std::string_view arg = argv[1];
    const bool help = arg == "--help" || arg == "-h";
    const bool version = arg == "--version" || arg == "-V";
    if (argc == 2 && help) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2 && version) {
      std::puts("triven " TRIVEN_VERSION);
      return 0;
    }
    // The first argument that is wrong: an unknown one, or one after --help,
    // --version or --resume.
    const bool known = help || version || arg == "--resume";
    // argv[2] exists whenever known is true: --help, --version or --resume alone has been dealt
    // with above, so argc is at least 3. Thus --help x names x, --resume --help calls --help an
    // unexpected argument, and -x is an unknown option.
    const std::string_view wrong = known ? argv[2] : argv[1];
    std::fprintf(stderr, "triven: %s '%s'\n",
                 !known && wrong.rfind("-", 0) == 0 ? "unknown option" : "unexpected argument",
                 shownArgument(wrong).c_str());
    std::fputs(kUsageLine, stderr);
    std::fputs("'triven --help' lists the keys.\n", stderr);
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("triven: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  const LocaleCharset locale = localeCharset();
  if (const std::string problem = unsuitableTerminal(locale); !problem.empty()) {
    std::fprintf(stderr, "triven: %s\n", problem.c_str());
    return 2;
  }
  return run(*locale.charset, resume);
}
