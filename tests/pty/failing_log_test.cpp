// A log that cannot be opened or written, through a pseudo-terminal: one
// clear message naming the file (and the directory of one that cannot be
// opened) and the system's error, the terminal handed
// back, a non-zero exit status, and what the file held before kept.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "pty_checks.h"
#include "pty_session.h"

namespace fs = std::filesystem;

namespace {

// Five runners of a regular race up to the race line, which goes to the log
// once its header shows.
const std::string kToTheRaceLine = "nn5\r1\r11\r4\r3\r1\r1\r";

struct Failure {
  const char* name;
  // Prepares the log's name in the directory; returns what the file held.
  std::function<std::string(const fs::path& log)> prepare;
  // The message, given the log's name and its directory.
  std::function<std::string(const std::string& name, const std::string& dir)> message;
  // The keys after the log question and its key: none when opening fails.
  std::string keys;
  // A limit on the size of files the program writes, 0 for none.
  rlim_t fileSizeLimit;
  // The directory removed while the program runs in it.
  bool removed = false;
};

// One that cannot be opened names its directory too; one that cannot be
// written names the file.
auto opening(const char* error) {
  return [error](const std::string& name, const std::string& dir) {
    return "cannot open the log " + name + " in " + dir + ": " + error;
  };
}
auto writing(const char* error) {
  return [error](const std::string& name, const std::string&) { return name + ": " + error; };
}

// What the file held before the run: an earlier race's opening block.
const std::string kEarlier = "\r\nold race\r\n1995-06-15 14:03:27\r\n";
// The opening block is 44 bytes; the race line gets 10 of its bytes.
constexpr rlim_t kLimit = 33 + 44 + 10;

const Failure kFailures[] = {
    {"the name taken by a directory",
     [](const fs::path& log) {
       fs::create_directory(log);
       return std::string();
     },
     opening("Is a directory"), "", 0},
    {"a link to a full device",
     [](const fs::path& log) {
       fs::create_symlink("/dev/full", log);
       return std::string();
     },
     writing("No space left on device"), "", 0},
    {"the file size limit reached in the race line",
     [](const fs::path& log) {
       std::ofstream(log, std::ios::binary) << kEarlier;
       return kEarlier;
     },
     writing("File too large"), kToTheRaceLine, kLimit},
    {"a directory that no longer exists", [](const fs::path&) { return std::string(); },
     [](const std::string& name, const std::string&) {
       return "cannot open the log " + name +
              " in the current directory, which no longer exists: No such file or directory";
     },
     "", 0, true},
};

// Starts the program with a file size limit for it alone.
std::unique_ptr<PtySession> startLimited(const fs::path& dir, rlim_t limit) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  if (limit != 0) {
    rlimit lowered = saved;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  auto s = std::make_unique<PtySession>(PtyOptions{24, 80, {}, {}, dir.string()});
  setrlimit(RLIMIT_FSIZE, &saved);
  return s;
}

TEST(FailingLog, OneMessageTheTerminalBackAFailureStatusAndNothingLost) {
  ASSERT_EQ(kEarlier.size(), 33u);
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.name);
    ScratchDirectory dir;
    const std::string name = todaysLogName();
    const std::string before = f.prepare(dir.path / name);
    auto s = startLimited(dir.path, f.fileSizeLimit);
    const termios modes = freshPtyModes();
    ASSERT_TRUE(s->waitForText(9, "液晶で表示しますか？(Y/N)"));
    if (f.removed) fs::remove(dir.path);
    s->type("ny");
    if (!f.keys.empty()) {
      ASSERT_TRUE(s->waitForText(16, "何かキーを押してください。"));
      s->type("x");
      for (char k : f.keys) {
        s->type(std::string(1, k));
        s->settle(5);
      }
    }
    EXPECT_EQ(s->waitExit(8000), 1);
    const fs::path where = fs::canonical(dir.path.parent_path()) / dir.path.filename();
    EXPECT_EQ(s->errorOutput(), "triven: " + f.message(name, where.string()) + "\n");
    EXPECT_EQ(handBackProblem(*s, modes), "");
    // The screen keeps what it showed: the file's name, or the race header
    // that the failed race line repeats.
    if (f.keys.empty())
      EXPECT_NE(s->row(14).find(name), std::string::npos) << s->row(14);
    else
      EXPECT_NE(s->row(2).find("府中競馬場 第 11 R"), std::string::npos) << s->row(2);
    if (!before.empty()) {
      const std::string after = readFile(dir.path / name);
      EXPECT_EQ(after.size(), kLimit);
      EXPECT_EQ(after.substr(0, before.size()), before);
      EXPECT_EQ(after.substr(before.size(), 2), "\r\n");
    }
  }
}

}  // namespace
