// The command lines of both programs, read by one parser: `triven` (the
// terminal, or with --window the window program in its place) and
// `triven-window` (the window itself, which takes triven --window's
// arguments with or without --window).
#pragma once

#include <string>

// The largest scale --scale takes.
inline constexpr int kLargestWindowScale = 8;

// Which program reads the command line: its name in the texts, and whether
// its line is always a window's.
enum class WhichProgram { Terminal, Window };

struct Options {
  enum class Action {
    Run,      // the program, as the fields below say
    Help,     // print helpText(), end with 0
    Version,  // print versionText(), end with 0
    Refuse,   // print `refusal` on standard error, end with kExitUsage
  };
  Action action = Action::Run;
  bool window = false;  // in a window (always for triven-window)
  int scale = 0;        // the window's scale; 0: the largest of 1 to 3 that fits
  bool resume = false;  // go on with the newest lost race that can be resumed
  bool list = false;    // --list: the unfinished races
  int forget = 0;       // --forget N: forget unfinished race N (0: none)
  std::string refusal;  // for Refuse: the whole text, every line ended
};

// The options of `argv` (argv[0] the program's own name, unread). Every
// option is spelt in full and given at most once; --help and --version stand
// alone; --scale goes with --window. A wrong line is refused by the first
// argument that is wrong, shown safely (no byte of it reaches the terminal
// as a control sequence).
Options parseCommandLine(WhichProgram program, int argc, char* const* argv);

// For a line that asks for no run (Help, Version, Refuse): prints its text
// on standard output, or the refusal on standard error, and returns the exit
// status (0, or kExitUsage).
int answerWithoutRunning(WhichProgram program, const Options& options);

// What --help prints: the usage, the keys, the environment, the log, the
// journal and the exit statuses.
std::string helpText(WhichProgram program);
// What --version prints.
std::string versionText(WhichProgram program);
