/*
 * Runs LogFile without a journal against real files in a work directory, so that writes reach the
 * file directly. The tests cover creating and appending, cutting the file at an end-of-file mark,
 * and the text of errors from opening and writing.
 */
#include "machine/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_support/work_directory.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

}  // namespace

TEST(LogFile, CreatesThenAppends) {
  WorkDirectory dir;
  fs::path p = dir.path() / "950615RZ.TXT";
  {
    // Not closed by hand: the destructor does it at the end of the block, and the second log must
    // then find the file and append to it.
    LogFile log;
    log.open(p);
    log.write("one\r\n");
    // Each write is on disk at once, before the file is closed.
    EXPECT_EQ(dir.read(p.filename()), "one\r\n");
  }
  LogFile log;
  log.open(p);
  log.write("two\r\n");
  log.close();
  EXPECT_EQ(dir.read(p.filename()), "one\r\ntwo\r\n");
}

TEST(LogFile, NewTextReplacesAnEndOfFileMarkNearTheEnd) {
  WorkDirectory dir;
  // The 128-byte limit is tried from both sides. With 127 letters and the mark the file is 128
  // bytes, so the tail starts at 0 and holds the mark; with 128 letters after "x" and the mark it
  // is 130 bytes, the tail starts at 2 and misses the mark at 1. The literal with "cd" is split
  // because c and d would otherwise be read as further hex digits of the escape.
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {"abc\x1a", "abcNEW"},
      {"abc\x1a\x1a\x1a", "abcNEW"},
      {"ab\x1a"
       "cd",
       "abNEW"},
      // A mark further back than the last 128 bytes is text like any other.
      {"x\x1a" + std::string(128, 'y'), "x\x1a" + std::string(128, 'y') + "NEW"},
      {std::string(127, 'y') + "\x1a", std::string(127, 'y') + "NEW"},
      {"", "NEW"},
  };
  for (const Case& c : cases) {
    fs::path p = dir.path() / "log.txt";
    // Opening the stream truncates the file, so nothing of the case before is left in it.
    writeFile(p, c.before);
    LogFile log;
    log.open(p);
    log.write("NEW");
    log.close();
    EXPECT_EQ(dir.read(p.filename()), c.after);
  }
}

TEST(LogFile, FailuresNameTheFileAndTheError) {
  WorkDirectory dir;
  fs::create_directory(dir.path() / "taken");
  LogFile log;
  try {
    log.open(dir.path() / "taken");
    FAIL() << "a directory opened as a log";
  } catch (const LogFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot open the log taken in " + dir.path().string() + ": Is a directory");
  }
  // open() sets the descriptor as its last step, so a failed opening leaves the log closed and
  // usable for the next open().
  EXPECT_FALSE(log.isOpen());

  // /dev/full opens normally but fails each write with ENOSPC, which brings the error out of
  // write() and not out of open().
  fs::create_symlink("/dev/full", dir.path() / "full.txt");
  log.open(dir.path() / "full.txt");
  try {
    log.write("abc");
    FAIL() << "a write to a full device succeeded";
  } catch (const LogFileError& e) {
    EXPECT_NE(std::string(e.what()).find("full.txt: No space left on device"), std::string::npos)
        << e.what();
  }
}
