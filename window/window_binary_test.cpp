// The program's window as its command line and its user see it at once:
// the arguments refused in one line, and no window where there is no display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/work_directory.h"

namespace {

// Runs the built program as a child process and checks what its user gets: exit status, standard
// output and standard error. Each test hands its arguments to triven(), which starts one process,
// waits for it and returns the three results as an Outcome. The runs that must be refused expect
// status 2, with the display variables unset or naming a display that is not there, so that the
// tester's own desktop cannot change the result.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(const char* program, const std::vector<std::string>& args,
            const std::vector<std::string>& set, const std::vector<std::string>& unset) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  // No journal in the user's own state folder, nor one left behind.
  WorkDirectory state;
  std::vector<std::string> environment = set;
  environment.push_back("XDG_STATE_HOME=" + state.path().string());
  ChildProcess p({argv, environment, unset, {}});
  const int status = p.wait();
  return {status, p.output(), p.errors()};
}

Outcome triven(const std::vector<std::string>& args, const std::vector<std::string>& set = {},
               const std::vector<std::string>& unset = {}) {
  return run(TRIVEN_BINARY, args, set, unset);
}

// SDL_VIDEODRIVER goes too: a headless driver asked for by name counts as meant, so an inherited
// "dummy" would open a window where the tests expect a refusal.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

TEST(WindowCommandLine, WrongArgumentsAreRefusedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::string scale = "triven: --scale takes a whole number from 1 to 8\n";
  // A second --window or --scale counts as unknown, as --help does after --window; a missing value
  // gets the same line as a bad one.
  const std::vector<Case> cases = {
      {{"--window", "--scale", "0"}, scale},
      {{"--window", "--scale", "9"}, scale},
      {{"--window", "--scale", "2x"}, scale},
      {{"--window", "--scale", ""}, scale},
      {{"--window", "--scale"}, scale},
      {{"--window", "--scale=-1"}, scale},
      {{"--scale", "2"}, "triven: --scale goes with --window\n"},
      {{"--window", "--window"}, "triven: unknown option '--window' (see triven --help)\n"},
      {{"--window", "--scale", "2", "--scale", "3"},
       "triven: unknown option '--scale' (see triven --help)\n"},
      {{"--window", "--help"}, "triven: unknown option '--help' (see triven --help)\n"},
      {{"--window", "extra"}, "triven: unexpected argument 'extra' (see triven --help)\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = triven(c.args, {}, kNoDisplay);
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(r.status, 2) << joined;
    EXPECT_EQ(r.err, c.line) << joined;
    EXPECT_EQ(r.out, "") << joined;
  }
}

TEST(WindowCommandLine, WithoutADisplayThereIsNoWindowButOneLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--window"}, {"--scale=2", "--window"}}) {
    const Outcome r = triven(args, {}, kNoDisplay);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "triven: no display for a window (DISPLAY is not set)\n");
  }
  // A display that is not there.
  const Outcome r = triven({"--window"}, {"DISPLAY=:9999"}, {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  // DISPLAY is set this time, so the line names it; Wayland stays unset so that no session there
  // can take its place.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "triven: no display for a window (cannot open display :9999)\n");
}

TEST(WindowCommandLine, HelpTellsOfTheWindow) {
  const Outcome r = triven({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: triven [--help | --version | [--window [--scale N]] [--resume]\n"
                       "              | --resume --list | --resume --forget N]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n  --window "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  --scale N "), std::string::npos) << r.out;
}

// triven-window started by hand reads its line as triven --window does:
// what asks for no window opens none (there is no display to open), and
// --resume is heard.
TEST(WindowCommandLine, TheWindowProgramReadsItsOwnLine) {
  const Outcome help = run(TRIVEN_WINDOW_BINARY, {"--help"}, {}, kNoDisplay);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: triven-window [--help | --version | [--window [--scale N]] "
                           "[--resume]\n                     | --resume --list | --resume "
                           "--forget N]\n",
                           0),
            0u)
      << help.out;
  EXPECT_EQ(help.err, "");
  const Outcome version = run(TRIVEN_WINDOW_BINARY, {"-V"}, {}, kNoDisplay);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "triven-window 3.0.0\n");
  const Outcome bogus = run(TRIVEN_WINDOW_BINARY, {"bogus"}, {}, kNoDisplay);
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.err, "triven: unexpected argument 'bogus' (see triven-window --help)\n");
  EXPECT_EQ(bogus.out, "");
  // No lost race in this state folder: said before any window is asked for.
  const Outcome resume = run(TRIVEN_WINDOW_BINARY, {"--resume"}, {}, kNoDisplay);
  EXPECT_EQ(resume.status, 2);
  EXPECT_EQ(resume.err, "triven: no unfinished race to resume\n");
}

}  // namespace
