// Both programs' command lines through the one parser: what each line runs,
// and the text a wrong one is refused with.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes `args` by value because the program's name is put in front and argv needs writable
// characters. The pointers are gathered after that insertion, which may move the strings, and argc
// leaves out the closing null.
Options parsed(WhichProgram program, std::vector<std::string> args) {
  args.insert(args.begin(), program == WhichProgram::Window ? "triven-window" : "triven");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return parseCommandLine(program, static_cast<int>(args.size()), argv.data());
}

// The quotes make an empty argument visible in a failure's trace, as '' rather than nothing.
std::string joined(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += "'" + a + "' ";
  return line;
}

// Runs accepted lines through the parser and compares the fields a run depends on; --list and
// --forget have a test of their own below.
TEST(CommandLine, WhatEachLineRuns) {
  using Action = Options::Action;
  struct Case {
    WhichProgram program;
    std::vector<std::string> args;
    Action action;
    // False for --help and --version even from the window program, since parse() fills the field
    // in for a run only.
    bool window;
    int scale;
    bool resume;
  };
  const WhichProgram T = WhichProgram::Terminal, W = WhichProgram::Window;
  // The lines with --scale or --resume ahead of --window show that order is free: the pairing is
  // judged after the last option. "01" shows that a leading zero is allowed in a scale, though not
  // in a race number.
  const std::vector<Case> cases = {
      {T, {}, Action::Run, false, 0, false},
      {T, {"--resume"}, Action::Run, false, 0, true},
      {T, {"--help"}, Action::Help, false, 0, false},
      {T, {"-h"}, Action::Help, false, 0, false},
      {T, {"--version"}, Action::Version, false, 0, false},
      {T, {"-V"}, Action::Version, false, 0, false},
      {T, {"--window"}, Action::Run, true, 0, false},
      {T, {"--window", "--scale", "3"}, Action::Run, true, 3, false},
      {T, {"--scale=8", "--resume", "--window"}, Action::Run, true, 8, true},
      {T, {"--resume", "--window", "--scale", "01"}, Action::Run, true, 1, true},
      // The window program is a window with or without --window.
      {W, {}, Action::Run, true, 0, false},
      {W, {"--resume"}, Action::Run, true, 0, true},
      {W, {"--window", "--resume", "--scale=2"}, Action::Run, true, 2, true},
      {W, {"--help"}, Action::Help, false, 0, false},
      {W, {"-V"}, Action::Version, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const Options o = parsed(c.program, c.args);
    // Prints the refusal on a mismatch, which tells at once why a line expected to pass was turned
    // away.
    EXPECT_EQ(o.action, c.action) << o.refusal;
    EXPECT_EQ(o.window, c.window);
    EXPECT_EQ(o.scale, c.scale);
    EXPECT_EQ(o.resume, c.resume);
    // Help and Version leave this empty as well, because their texts are made later by
    // answerWithoutRunning().
    EXPECT_EQ(o.refusal, "");
  }
}

// Compares the whole text of each refusal, so a change to a message, the usage or the closing hint
// has to be made here too.
TEST(CommandLine, AWrongLineIsRefusedByItsFirstWrongArgument) {
  // Starts with a line end because it is joined straight to the reason. Window lines carry a bare
  // "\n" in its place, as they are refused without the usage.
  const std::string usage =
      "\nUsage: triven [--help | --version | [--window [--scale N]] [--resume]\n"
      "              | --resume --list | --resume --forget N]\n"
      "'triven --help' lists the keys.\n";
  // One text for two paths in take(): a number that raceNumberOf() turns down, and a --forget that
  // ends the line with no number at all.
  const std::string forgetRule =
      "--forget takes the number of an unfinished race (triven --resume --list lists them)";
  // The 8 is spelled out, while the parser builds it from kLargestWindowScale, so raising that
  // limit fails these cases until they are brought into line.
  const std::string scaleRule = "--scale takes a whole number from 1 to 8";
  struct Case {
    WhichProgram program;
    std::vector<std::string> args;
    std::string refusal;
  };
  const WhichProgram T = WhichProgram::Terminal, W = WhichProgram::Window;
  // Some results follow from how getopt_long reads a line. In "--window --scale --resume" it takes
  // "--resume" as the scale's value, so the scale rule answers. A lone "-" is no option to it and
  // stops the parse, yet refuse() calls it an unknown option by its dash. "9999999" has seven
  // digits, one more than a race number may have.
  const std::vector<Case> cases = {
      // The terminal's line: what was wrong, then the usage.
      {T, {"--bogus"}, "triven: unknown option '--bogus'" + usage},
      {T, {"now"}, "triven: unexpected argument 'now'" + usage},
      {T, {"--help", "now"}, "triven: unexpected argument 'now'" + usage},
      {T, {"-V", "--resume"}, "triven: unexpected argument '--resume'" + usage},
      {T, {"--help", "-x"}, "triven: unexpected argument '-x'" + usage},
      {T, {"--resume", "--help"}, "triven: unknown option '--help'" + usage},
      {T, {"--resume", "--resume"}, "triven: unknown option '--resume'" + usage},
      {T, {"--resume", "now", "--bogus"}, "triven: unexpected argument 'now'" + usage},
      // Options are spelt in full and one at a time.
      {T, {"--res"}, "triven: unknown option '--res'" + usage},
      {T, {"-hV"}, "triven: unknown option '-hV'" + usage},
      {T, {"--resume=yes"}, "triven: unknown option '--resume=yes'" + usage},
      {T, {"--"}, "triven: unknown option '--'" + usage},
      {T, {"-"}, "triven: unknown option '-'" + usage},
      {T, {""}, "triven: unexpected argument ''" + usage},
      {T, {"\x1b]2;x\x07"}, "triven: unexpected argument '\\x1B]2;x\\x07'" + usage},
      // The unfinished races: listed or one forgotten, with --resume.
      {T, {"--list"}, "triven: --list goes with --resume" + usage},
      {T, {"--forget", "1"}, "triven: --forget goes with --resume" + usage},
      {T, {"--resume", "--list", "--forget", "1"}, "triven: unknown option '--forget'" + usage},
      {T, {"--resume", "--list", "--list"}, "triven: unknown option '--list'" + usage},
      {T, {"--resume", "--forget", "0"}, "triven: " + forgetRule + usage},
      {T, {"--resume", "--forget", "x"}, "triven: " + forgetRule + usage},
      {T, {"--resume", "--forget=-1"}, "triven: " + forgetRule + usage},
      {T, {"--resume", "--forget", "9999999"}, "triven: " + forgetRule + usage},
      {T, {"--resume", "--forget"}, "triven: " + forgetRule + usage},
      // A window's line: one line.
      {T, {"--window", "--scale", "0"}, "triven: " + scaleRule + "\n"},
      {T, {"--window", "--scale", "9"}, "triven: " + scaleRule + "\n"},
      {T, {"--window", "--scale", "2x"}, "triven: " + scaleRule + "\n"},
      {T, {"--window", "--scale", ""}, "triven: " + scaleRule + "\n"},
      {T, {"--window", "--scale"}, "triven: " + scaleRule + "\n"},
      {T, {"--window", "--scale=-1"}, "triven: " + scaleRule + "\n"},
      {T, {"--window", "--scale", "--resume"}, "triven: " + scaleRule + "\n"},
      {T, {"--scale", "2"}, "triven: --scale goes with --window\n"},
      {T, {"--window", "--window"}, "triven: unknown option '--window' (see triven --help)\n"},
      {T,
       {"--window", "--scale", "2", "--scale", "3"},
       "triven: unknown option '--scale' (see triven --help)\n"},
      {T, {"--window", "--help"}, "triven: unknown option '--help' (see triven --help)\n"},
      {T, {"--window", "extra"}, "triven: unexpected argument 'extra' (see triven --help)\n"},
      {T, {"--win", "--scale=2"}, "triven: unknown option '--win' (see triven --help)\n"},
      // The window program's own line.
      {W, {"bogus"}, "triven: unexpected argument 'bogus' (see triven-window --help)\n"},
      {W, {"--bogus"}, "triven: unknown option '--bogus' (see triven-window --help)\n"},
      {W, {"--help", "now"}, "triven: unexpected argument 'now' (see triven-window --help)\n"},
      {W,
       {"--resume", "--resume"},
       "triven: unknown option '--resume' (see triven-window --help)\n"},
      {W, {"--scale", "2"}, "triven: --scale goes with --window\n"},
  };
  for (const Case& c : cases) {
    // Names the line in any failure below, since all cases share the same checks.
    SCOPED_TRACE(joined(c.args));
    const Options o = parsed(c.program, c.args);
    EXPECT_EQ(o.action, Options::Action::Refuse);
    EXPECT_EQ(o.refusal, c.refusal);
    // A refusal must come with default settings, also where good options stood before the wrong
    // one, as in "--window --scale 2 --scale 3". This holds because refuseWith() clears the
    // options first.
    EXPECT_FALSE(o.window || o.resume || o.scale != 0 || o.list || o.forget != 0);
  }
}

// Listing and forgetting are no actions of their own: the parser reports Run with `resume` set,
// and the caller has to look at `list` and `forget` before it starts a race.
TEST(CommandLine, TheUnfinishedRacesAreListedOrOneForgottenWithResume) {
  struct Case {
    WhichProgram program;
    std::vector<std::string> args;
    bool list;
    // 0 stands for no race to forget, which is why the parser accepts numbers from 1 up.
    int forget;
  };
  const WhichProgram T = WhichProgram::Terminal, W = WhichProgram::Window;
  // "--list --resume" passes in this order because the need for --resume is tested after the whole
  // line is read. The number after --forget may be separate or attached with '='.
  const std::vector<Case> cases = {
      {T, {"--resume", "--list"}, true, 0},
      {T, {"--list", "--resume"}, true, 0},
      {T, {"--resume", "--forget", "2"}, false, 2},
      {T, {"--resume", "--forget=12"}, false, 12},
      {T, {"--window", "--resume", "--list"}, true, 0},
      {W, {"--resume", "--list"}, true, 0},
      {W, {"--resume", "--forget", "1"}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const Options o = parsed(c.program, c.args);
    EXPECT_EQ(o.action, Options::Action::Run) << o.refusal;
    EXPECT_TRUE(o.resume);
    EXPECT_EQ(o.list, c.list);
    EXPECT_EQ(o.forget, c.forget);
  }
}

TEST(CommandLine, EachProgramNamesItselfInItsTexts) {
  // rfind() with position 0 can match only at the very start, so a result of 0 means the help
  // begins with this text. Ending on the body's first words also checks that the body follows the
  // usage directly.
  EXPECT_EQ(helpText(WhichProgram::Terminal)
                .rfind("Usage: triven [--help | --version | [--window [--scale N]] [--resume]\n"
                       "              | --resume --list | --resume --forget N]\n"
                       "Predicts a horse race",
                       0),
            0u);
  // The literal is broken at other places than the usage itself, but the joined pieces give the
  // same three lines.
  EXPECT_EQ(helpText(WhichProgram::Window)
                .rfind("Usage: triven-window [--help | --version | [--window [--scale N]] "
                       "[--resume]\n                     | --resume --list | --resume --forget "
                       "N]\nPredicts a horse race",
                       0),
            0u);
  // Passes only in a build that defines TRIVEN_VERSION as "3.0.0"; with the fallback the text
  // would read "triven unknown". A new version number has to be entered here as well.
  EXPECT_EQ(versionText(WhichProgram::Terminal), "triven 3.0.0\n");
  EXPECT_EQ(versionText(WhichProgram::Window), "triven-window 3.0.0\n");
}

}  // namespace
