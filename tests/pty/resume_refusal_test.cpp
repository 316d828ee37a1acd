// What --resume refuses, and how a user comes to know of a lost race: a log
// changed since the run (no refusal), bad journals (one line, status 2,
// nothing written), a journal cut in its last record (resumed up to it), a running
// run's journal (never taken), the title's note at the start of a new run
// and the line after the final screen.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_checks.h"
#include "pty_session.h"
#include "resume_fixture.h"

namespace fs = std::filesystem;
using namespace resume_fixture;

namespace {

// `triven --resume` that must refuse: its status, and what it said.
std::pair<int, std::string> refusedResume(const StateDirs& dirs) {
  // Started in `home`, not in the run's directory, so the run's directory can only come from the
  // journal.
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  const int status = s.waitExit();
  // Terminal output is collected until it goes quiet, so that late bytes would still fail the
  // check below.
  s.settle(50);
  EXPECT_EQ(s.output(), "") << "nothing shown on the terminal";
  return {status, s.errorOutput()};
}

// What a refusal of the one unfinished race ends with.
const std::string kForgetIt = " (triven --resume --forget 1 forgets it)\n";

struct LogChange {
  const char* what;
  void (*change)(const fs::path& log);
};

// A log changed since the run is no refusal: the resume writes the run's
// text where the log misses it, changes nothing the log holds, and puts
// what would go over other text at the log's end.
TEST(ResumeRefusal, ALogChangedSinceTheRunKeepsWhatItHoldsAndTheRunsTextFollows) {
  const LogChange changes[] = {
      {"removed (the run had made it)", [](const fs::path& log) { fs::remove(log); }},
      {"shorter", [](const fs::path& log) { fs::resize_file(log, fs::file_size(log) - 3); }},
      {"other bytes",
       [](const fs::path& log) {
         std::fstream f(log, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(-6, std::ios::end);
         f.put('9');
       }},
      {"text after",
       [](const fs::path& log) { std::ofstream(log, std::ios::app | std::ios::binary) << "x"; }},
  };
  for (const LogChange& c : changes) {
    SCOPED_TRACE(c.what);
    StateDirs dirs;
    loseRun(dirs, setUpKeys());
    const fs::path log = dirs.run.path / todaysLogName();
    const std::string lost = readFile(log);
    c.change(log);
    const std::string before = fs::exists(log) ? readFile(log) : "";
    PtySession s(dirs.options({"--resume"}, dirs.home.path));
    ASSERT_TRUE(settleFrame(s));
    s.type("\x03");
    EXPECT_EQ(s.waitExit(), 130);
    EXPECT_EQ(s.errorOutput(), "");
    const std::string after = readFile(log);
    if (before.size() <= lost.size() && lost.compare(0, before.size(), before) == 0) {
      EXPECT_EQ(after, lost) << "the run's missing text written again";
    } else {
      EXPECT_EQ(after.substr(0, before.size()), before) << "nothing the log held changed";
      const std::size_t added = after.size() - before.size();
      EXPECT_EQ(after.substr(before.size()),
                lost.substr(lost.size() - std::min(added, lost.size())))
          << "the run's text follows";
    }
  }
}

TEST(ResumeRefusal, ABadJournalGivesOneLineAndStatus2AndNoLog) {
  struct Case {
    const char* what;
    std::string body;  // after the version line and the directory
    std::string says;
  };
  const std::string logName = hex(todaysLogName());
  const Case cases[] = {
      {"a key no front-end types", "key 6e\nkey 01\n", "its record 2 is not one triven writes"},
      {"a key of two characters", "key 6e6e\n", "its record 1 is not one triven writes"},
      {"a clock reading that is no date", "key 6e\nkey 79\nclock 2026-02-30 10:00:00\n",
       "its record 3 is not one triven writes"},
      {"a log outside the directory",
       "key 6e\nkey 79\nclock 2026-12-21 10:00:00\nlog " + hex("../x") + " 0\n",
       "its record 4 is not one triven writes"},
      {"a log of another name",
       "key 6e\nkey 79\nclock 2026-12-21 10:00:00\nlog " + hex("other.txt") + " 0\n",
       "its record 4 is not the log the program takes there"},
      {"a clock where a key is taken", "clock 2026-12-21 10:00:00\n",
       "its record 1 is not the key the program takes there"},
      {"a negative length", "key 6e\nkey 79\nclock 2026-12-21 10:00:00\nlog " + logName + " -1\n",
       "its record 4 is not one triven writes"},
      {"an unknown record", "key 6e\nsound 1\n", "its record 2 is not one triven writes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateDirs dirs;
    fs::create_directories(dirs.folder());
    const fs::path journal = dirs.folder() / "run-1-1-1.journal";
    std::ofstream(journal, std::ios::binary)
        << "triven journal 1\ndir " << hex(dirs.run.path.string()) << "\n"
        << c.body;
    const auto [status, said] = refusedResume(dirs);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(said, "triven: cannot resume " + journal.string() + ": " + c.says + kForgetIt);
    EXPECT_EQ(fs::directory_iterator(dirs.run.path), fs::directory_iterator()) << "no log";
  }
  // Not a journal at all, or one of another version.
  for (const auto& [bytes, says] : std::vector<std::pair<std::string, std::string>>{
           {"hello\n", "it is not a journal of triven"},
           {"triven journal 3\n", "it was written by another version of triven"},
           {"", "it is empty or cut before its first record"},
           {"triven journal 1\ndir 2e\n", "its second line names no directory"}}) {
    SCOPED_TRACE(says);
    StateDirs dirs;
    fs::create_directories(dirs.folder());
    const fs::path journal = dirs.folder() / "run-1-1-1.journal";
    std::ofstream(journal, std::ios::binary) << bytes;
    const auto [status, said] = refusedResume(dirs);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(said, "triven: cannot resume " + journal.string() + ": " + says + kForgetIt);
  }
}

TEST(ResumeRefusal, AJournalCutInItsLastRecordResumesUpToTheRecordBefore) {
  StateDirs dirs;
  fs::create_directories(dirs.folder());
  const fs::path journal = dirs.folder() / "run-1-1-1.journal";
  std::ofstream(journal, std::ios::binary)
      << "triven journal 1\ndir " << hex(dirs.run.path.string()) << "\nkey 6e\nkey 6";
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  ASSERT_TRUE(s.waitForText(11, "ファイルを作成しますか？(Y/N)"));
  EXPECT_NE(s.row(9).find("液晶で表示しますか？(Y/N)n"), std::string::npos) << s.row(9);
  s.type("n");
  ASSERT_TRUE(s.waitForText(9, "競馬新聞の予想を入力しますか"));
  // The cut record is gone; the run's own keys follow the whole ones, and
  // the room made ready for more (NULs) after them.
  const std::string bytes = readFile(journal);
  EXPECT_EQ(bytes.substr(0, bytes.find_last_not_of('\0') + 1),
            "triven journal 1\ndir " + hex(dirs.run.path.string()) + "\nkey 6e\nkey 6e\n");
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  EXPECT_FALSE(fs::exists(journal)) << "removed at the break";
}

TEST(ResumeRefusal, ARunningRunsJournalIsNotTakenAndNoneGivesOneLine) {
  StateDirs dirs;
  {
    PtySession running(dirs.options({}, dirs.run.path));
    ASSERT_TRUE(running.waitForText(9, "液晶で表示しますか？(Y/N)"));
    // One key is taken first, so a journal with a record surely exists and the refusal cannot come
    // from an empty folder.
    ASSERT_TRUE(typeTaken(running, dirs.folder(), {"n"}, 0, 1, 1));
    const auto [status, said] = refusedResume(dirs);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(said, "triven: no unfinished race to resume\n");
    EXPECT_EQ(journals(dirs.folder()), 1u);
    // Lost: now it can be taken.
    running.signal(SIGKILL);
    running.waitExit();
  }
  // The same journal refused above is accepted once its run is dead, and the file question shows
  // that its n was replayed.
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  ASSERT_TRUE(s.waitForText(11, "ファイルを作成しますか？(Y/N)"));
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  EXPECT_EQ(journals(dirs.folder()), 0u);
  // With no journal left the words are the same as when the only one belonged to a running run.
  const auto [status, said] = refusedResume(dirs);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(said, "triven: no unfinished race to resume\n");
}

TEST(ResumeRefusal, ANewRunTellsOfLostRacesInTheTitleAndAfterItsEnd) {
  const std::string kTwoWaiting =
      "2 unfinished races: triven --resume goes on with the newest it can, triven --resume --list "
      "lists them, triven --resume --forget N forgets one";
  StateDirs dirs;
  loseRun(dirs, {"n"});
  loseRun(dirs, {"y"});
  {
    PtySession s(dirs.options({}, dirs.run.path));
    ASSERT_TRUE(s.waitFor([&] { return s.output().find("\x1b\\") != std::string::npos; }));
    EXPECT_NE(s.output().find("\x1b]2;triven: " + kTwoWaiting + "\x1b\\"), std::string::npos);
    ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
    s.type("\x03");
    EXPECT_EQ(s.waitExit(), 130);
    EXPECT_EQ(s.errorOutput(), "triven: " + kTwoWaiting + "\n");
  }
  // The newest first (its display question answered y), then the one left.
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  ASSERT_TRUE(s.waitForText(11, "ファイルを作成しますか？(Y/N)"));
  EXPECT_NE(s.row(9).find("液晶で表示しますか？(Y/N)y"), std::string::npos) << s.row(9);
  EXPECT_EQ(s.output().find("\x1b]2;"), std::string::npos) << "no note when resuming";
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  EXPECT_EQ(s.errorOutput(),
            "triven: 1 unfinished race: triven --resume goes on with it, triven --resume --forget "
            "1 forgets it\n");
  // A run that ends without a lost race says nothing more.
  PtySession last(dirs.options({"--resume"}, dirs.home.path));
  ASSERT_TRUE(last.waitForText(11, "ファイルを作成しますか？(Y/N)"));
  EXPECT_NE(last.row(9).find("液晶で表示しますか？(Y/N)n"), std::string::npos) << last.row(9);
  last.type("\x03");
  EXPECT_EQ(last.waitExit(), 130);
  EXPECT_EQ(last.errorOutput(), "");
}

}  // namespace
