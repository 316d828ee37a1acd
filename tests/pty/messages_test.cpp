// What the program says when something is missing, and the short options:
// -h and -V are --help and --version; --window without triven-window beside
// the program names the path it looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pty_checks.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome runProgram(const fs::path& program, const std::string& arguments,
                   const ScratchDirectory& dir) {
  const fs::path out = dir.path / "out", err = dir.path / "err";
  const std::string command = "'" + program.string() + "' " + arguments + " </dev/null >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

TEST(Messages, ShortOptionsAreTheLongOnes) {
  ScratchDirectory dir;
  for (const auto& [shortOption, longOption] : {std::pair{"-h", "--help"}, {"-V", "--version"}}) {
    SCOPED_TRACE(shortOption);
    const Outcome shortRun = runProgram(TRIVEN_BINARY, shortOption, dir);
    const Outcome longRun = runProgram(TRIVEN_BINARY, longOption, dir);
    EXPECT_EQ(shortRun.status, 0);
    EXPECT_EQ(shortRun.err, "");
    EXPECT_FALSE(shortRun.out.empty());
    EXPECT_EQ(shortRun.out, longRun.out);
  }
  // Short options do not combine with anything.
  const Outcome wrong = runProgram(TRIVEN_BINARY, "-V now", dir);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err.rfind("triven: unexpected argument 'now'\n", 0), 0u) << wrong.err;
}

TEST(Messages, AWindowWithoutTheWindowProgramNamesWhereItLooked) {
  ScratchDirectory dir;
  // The program alone, copied somewhere without triven-window beside it.
  const fs::path alone = dir.path / "bin" / "triven";
  fs::create_directories(alone.parent_path());
  fs::copy_file(TRIVEN_BINARY, alone);
  fs::permissions(alone, fs::perms::owner_all);
  const Outcome r = runProgram(alone, "--window", dir);
  EXPECT_EQ(r.status, 2);
  const fs::path looked = fs::canonical(alone.parent_path()) / "triven-window";
  EXPECT_EQ(r.err,
            "triven: the window is the program triven-window beside triven, and there is "
            "none at " +
                looked.string() +
                " (it comes in the package triven-window; a build without SDL2 makes none)\n");
}

}  // namespace
