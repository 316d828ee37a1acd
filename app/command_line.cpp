/*
 * Turns an argument list into an Options value or into the finished text of a refusal, and holds
 * the help and version texts. Parser first scans the whole line to choose the style of a refusal,
 * then draws options from getopt_long one at a time, and take() records each or refuses it. The
 * first refusal wipes what was gathered and ends the parse; rules that tie two options together
 * are tested once the line has been read through. getopt_long keeps its place in globals, so two
 * parses must not run at the same time.
 */
#include "command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string_view>

#include "argument_text.h"
#include "flow/run_program.h"

#ifndef TRIVEN_VERSION
// A definition from the build must be a string literal too, since versionText() joins it to the
// line end at compile time.
#define TRIVEN_VERSION "unknown"
#endif

namespace {

// Also printed inside a terminal's refusal, where more text follows it directly, so it has to end
// its own last line.
constexpr std::string_view kTerminalUsage =
    "Usage: triven [--help | --version | [--window [--scale N]] [--resume]\n"
    "              | --resume --list | --resume --forget N]\n";
// Read by helpText() alone: the window program's refusals are one line and carry no usage.
constexpr std::string_view kWindowUsage =
    "Usage: triven-window [--help | --version | [--window [--scale N]] [--resume]\n"
    "                     | --resume --list | --resume --forget N]\n";
// Follows either program's usage. The limit of 8 for the scale is written out here, so a change of
// kLargestWindowScale needs this text changed as well.
constexpr std::string_view kHelpBody =
    "Predicts a horse race from the grades you give each runner. Runs in a\n"
    "terminal of at least 80 columns and 24 rows whose character set (from the\n"
    "locale) is UTF-8, EUC-JP or Shift_JIS, or in a window:\n"
    "  --window     the real 640x400 screen in a window of its own instead\n"
    "  --scale N    the window's scale, 1 to 8 (by default the largest of 1 to 3\n"
    "               that fits the display)\n"
    "  --resume     go on with the newest race lost before its end (a hang-up, a\n"
    "               kill, a closed window) that can be resumed: its keys are\n"
    "               replayed and its log ends as if nothing had happened\n"
    "  --resume --list      the unfinished races, numbered, the newest first: when,\n"
    "                       how many keys, where, and why one cannot be resumed\n"
    "  --resume --forget N  forget unfinished race N of that list\n"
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
    "~/.local/state/triven/) until it ends at the closing question, with Ctrl+C or\n"
    "with an error it showed; none is kept in a folder that is not yours alone.\n"
    "\n"
    "Exit status: 0 ended (or the window closed), 1 an error (named), 2 usage,\n"
    "an unsuitable terminal or no display, 129 hung up, 130 Ctrl+C, 143 SIGTERM.\n";

// Help and version use their short letters as values, so -h and --help reach take() as one code.
// The rest start at 256, above any character, and so cannot be mistaken for a short option or for
// getopt's own '?' and ':'.
enum Option : int { kHelp = 'h', kVersion = 'V', kWindow = 256, kScale, kResume, kList, kForget };

// With a null third field getopt_long returns the fourth as its result. The zero row ends the
// table for getopt_long; spelledInFull() walks over it too, but no option has code 0, so its null
// name is not read.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},           {"version", no_argument, nullptr, kVersion},
    {"window", no_argument, nullptr, kWindow},       {"scale", required_argument, nullptr, kScale},
    {"resume", no_argument, nullptr, kResume},       {"list", no_argument, nullptr, kList},
    {"forget", required_argument, nullptr, kForget}, {nullptr, 0, nullptr, 0},
};

// True when `arg` spells option `code` in full: getopt_long also takes
// abbreviations and short options run together, which neither program does.
bool spelledInFull(std::string_view arg, int code) {
  // The exact size keeps out "-hV", for which getopt_long first returns 'h' while argv still holds
  // the whole cluster.
  if (code < 256 && arg.size() == 2 && arg[0] == '-' && arg[1] == code) return true;
  for (const option& o : kLongOptions) {
    if (o.val != code) continue;
    const std::string name = std::string("--") + o.name;
    // "--scale" fits when its number is the next argument, "--scale=8" when it is attached.
    // "--scal=8" brings the same code from getopt_long but fits neither form, so parse() refuses
    // it.
    return arg == name || (o.has_arg != no_argument && arg.starts_with(name + "="));
  }
  return false;
}

// A whole number from 1 to kLargestWindowScale, or 0.
int scaleOf(std::string_view text) {
  // Two characters hold n to 99 at most. "01" gives 1; "10" is read as 10 and then fails the range
  // test.
  if (text.empty() || text.size() > 2) return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kLargestWindowScale ? n : 0;
}

// The number of an unfinished race (1 and up), or 0.
int raceNumberOf(std::string_view text) {
  // Six digits reach 999999 at most, so n cannot overflow a 32-bit int. With a leading zero turned
  // away, a result of 0 always means failure.
  if (text.empty() || text.size() > 6 || text[0] == '0') return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Reads one command line. A window's line (triven-window's, or triven's with
// --window or --scale in it) is refused in one line, the terminal's with the
// usage after it.
class Parser {
 public:
  Parser(WhichProgram program, int argc, char* const* argv)
      : program_(program), argc_(argc), argv_(argv) {
    windowLine_ = program == WhichProgram::Window;
    // Looks at the whole line before any option is parsed, so that a mistake ahead of the window
    // option is already worded for a window: "--win --scale=2" is refused for --win in one line.
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      windowLine_ = windowLine_ || arg == "--window" || arg.starts_with("--scale");
    }
  }

  Options parse() {
    // Full reinitialisation (GNU): each parse starts afresh. Errors are told
    // here, not by getopt; '+' stops at the first argument that is not an
    // option, so that arguments are judged in their order.
    optind = 0;
    opterr = 0;
    for (;;) {
      // The argument about to be read, noted before the call because getopt_long moves optind on,
      // past a separate value as well. An optind of 0 means nothing is read yet, and reading
      // starts at argv[1].
      const int at = optind == 0 ? 1 : optind;
      // The ':' after '+' makes a missing value come back as ':' instead of '?', so that take()
      // can answer with the option's own rule.
      const int code = getopt_long(argc_, argv_, "+:hV", kLongOptions, nullptr);
      if (code == -1) {
        // "--" ends getopt's options; here it is one more unknown one.
        if (optind == at + 1) refuse(at);
        break;
      }
      if (code == '?' || (code != ':' && !spelledInFull(argv_[at], code)))
        refuse(at);
      else
        take(code, at);
      if (options_.action == Options::Action::Refuse) return options_;
    }
    if (options_.action == Options::Action::Refuse) return options_;
    // A leftover argument goes before the pairing rules: "--scale 2 now" is refused for "now", not
    // for the absent --window.
    if (optind < argc_) {
      refuse(optind);
    } else if (options_.scale != 0 && !options_.window) {
      refuseWith("--scale goes with --window");
    } else if ((options_.list || options_.forget != 0) && !options_.resume) {
      refuseWith(std::string(options_.list ? "--list" : "--forget") + " goes with --resume");
    } else {
      // Set after the --scale test, so the window program also refuses "--scale 2" without
      // --window. Help and Version leave the field false.
      if (options_.action == Options::Action::Run)
        options_.window = options_.window || program_ == WhichProgram::Window;
    }
    return options_;
  }

 private:
  // Takes option `code` found at argv[at], or refuses the line by it.
  void take(int code, int at) {
    if (alone_) return refuse(at);
    // Counts every option that gets this far, so --help after --resume finds a count of 1 and is
    // refused.
    const bool first = count_++ == 0;
    switch (code) {
      case kHelp:
      case kVersion:
        if (!first) return refuse(at);
        options_.action = code == kHelp ? Options::Action::Help : Options::Action::Version;
        alone_ = true;
        return;
      case kWindow:
        if (options_.window) return refuse(at);
        options_.window = true;
        return;
      case kResume:
        if (options_.resume) return refuse(at);
        options_.resume = true;
        return;
      case kList:
        if (options_.list || options_.forget != 0) return refuse(at);
        options_.list = true;
        return;
      case kForget:
        if (options_.list || options_.forget != 0) return refuse(at);
        options_.forget = raceNumberOf(optarg);
        if (options_.forget == 0)
          refuseWith(
              "--forget takes the number of an unfinished race (triven --resume --list "
              "lists them)");
        return;
      case ':':  // --scale or --forget as the last argument, with no number
        if (std::string_view(argv_[at]).starts_with("--forget"))
          return refuseWith(
              "--forget takes the number of an unfinished race (triven --resume "
              "--list lists them)");
        [[fallthrough]];
      case kScale:
        if (options_.scale != 0) return refuse(at);
        // After the fall-through from ':' there is no value to read, so optarg is left alone and 0
        // leads to the message below.
        options_.scale = code == kScale ? scaleOf(optarg) : 0;
        if (options_.scale == 0)
          refuseWith("--scale takes a whole number from 1 to " +
                     std::to_string(kLargestWindowScale));
        return;
      default:
        return refuse(at);
    }
  }

  // Refuses the line by argv[at]: an option that does not belong (unknown,
  // abbreviated, repeated) or an argument the line takes none of. After
  // --help or --version anything is an argument too many.
  void refuse(int at) {
    const std::string_view arg = argv_[at];
    // Once --help or --version is taken, even "-x" is called an unexpected argument.
    const bool option = !alone_ && arg.starts_with("-");
    const std::string name = program_ == WhichProgram::Window ? "triven-window" : "triven";
    refuseWith(std::string(option ? "unknown option '" : "unexpected argument '") +
               shownArgument(arg) + "'" + (windowLine_ ? " (see " + name + " --help)" : ""));
  }

  // A window's line is refused in one line, the terminal's with the usage.
  void refuseWith(const std::string& why) {
    // Drops the options taken so far, so a refused line hands no half-read settings to the caller.
    options_ = {};
    options_.action = Options::Action::Refuse;
    if (windowLine_) {
      options_.refusal = "triven: " + why + "\n";
    } else {
      options_.refusal = "triven: " + why + "\n" + std::string(kTerminalUsage) +
                         "'triven --help' lists the keys.\n";
    }
  }

  WhichProgram program_;
  int argc_;
  char* const* argv_;
  bool windowLine_ = false;
  bool alone_ = false;  // --help or --version taken: nothing may follow
  int count_ = 0;       // options taken
  Options options_;
};

}  // namespace

Options parseCommandLine(WhichProgram program, int argc, char* const* argv) {
  return Parser(program, argc, argv).parse();
}

std::string helpText(WhichProgram program) {
  return std::string(program == WhichProgram::Window ? kWindowUsage : kTerminalUsage) +
         std::string(kHelpBody);
}

std::string versionText(WhichProgram program) {
  return std::string(program == WhichProgram::Window ? "triven-window " : "triven ") +
         TRIVEN_VERSION "\n";
}

int answerWithoutRunning(WhichProgram program, const Options& options) {
  switch (options.action) {
    case Options::Action::Help:
      std::fputs(helpText(program).c_str(), stdout);
      return 0;
    case Options::Action::Version:
      std::fputs(versionText(program).c_str(), stdout);
      return 0;
    // Neither returns here. Options for a run hold an empty refusal, so they would print nothing
    // and still give kExitUsage; callers test for Run first.
    case Options::Action::Refuse:
    case Options::Action::Run:
      break;
  }
  std::fputs(options.refusal.c_str(), stderr);
  return kExitUsage;
}
