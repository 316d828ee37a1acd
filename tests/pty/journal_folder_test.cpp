// The journal folder as a user meets it: a folder that is not the user's
// alone, a journal planted there, a journal that can no longer be kept, and
// the unfinished races listed, forgotten and taken newest first, the bad
// ones passed over. Each fault is a row: the fault, the instant, what the
// user sees, the journal afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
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

constexpr const char* kNotKept = ": a lost race cannot be resumed";

// A run as the user starts it, ended with Ctrl+C at the display question:
// its output and what it said after the final screen.
struct Ended {
  std::string output;
  std::string said;
};
Ended runAndBreak(const PtyOptions& options) {
  PtySession s(options);
  EXPECT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  s.settle(50);
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  return {s.output(), s.errorOutput()};
}

std::pair<int, std::string> resumeRefused(const StateDirs& dirs) {
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  const int status = s.waitExit();
  return {status, s.errorOutput()};
}

// The output of `triven --resume` and more (no terminal needed).
std::pair<int, std::string> command(const StateDirs& dirs, std::vector<std::string> arguments) {
  PtySession s(dirs.options(std::move(arguments), dirs.home.path));
  const int status = s.waitExit();
  s.settle(50);
  std::string shown = s.output();
  for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
  return {status, shown + s.errorOutput()};
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != "README") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// When the listing says a journal was last written.
std::string listed(const fs::path& journal) {
  struct stat st {};
  ::stat(journal.c_str(), &st);
  std::tm local{};
  ::localtime_r(&st.st_mtim.tv_sec, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

fs::path newestJournal(const StateDirs& dirs) {
  return dirs.folder() / journalState(dirs.folder()).first;
}

TEST(JournalFolder, AFolderThatIsNotTheUsersAloneKeepsNoJournalAndSaysSoOnce) {
  struct Row {
    const char* fault;
    void (*make)(const fs::path& folder);
    bool needsRoot;
    std::string says;  // after the folder's name
  };
  const Row rows[] = {
      {"writable by others",
       [](const fs::path& f) {
         fs::create_directories(f);
         fs::permissions(f, fs::perms::all);
       },
       false, " can be written by others (chmod go-w makes it yours)"},
      {"writable by its group",
       [](const fs::path& f) {
         fs::create_directories(f);
         fs::permissions(f, fs::perms::owner_all | fs::perms::group_write);
       },
       false, " can be written by others (chmod go-w makes it yours)"},
      {"another user's",
       [](const fs::path& f) {
         fs::create_directories(f);
         fs::permissions(f, fs::perms::owner_all);
         EXPECT_EQ(::chown(f.c_str(), 65534, 65534), 0);
       },
       true, " belongs to another user"},
      {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, false, " is not a folder"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    if (row.needsRoot && ::geteuid() != 0) continue;
    StateDirs dirs;
    row.make(dirs.folder());
    const std::string why = dirs.folder().string() + row.says;
    const std::string note = "triven: no journal is kept (" + why + ")" + kNotKept;
    // A new run: the title says so as it starts, the line after the end
    // once more; nothing is written in the folder.
    const Ended run = runAndBreak(dirs.options({}, dirs.run.path));
    EXPECT_NE(run.output.find("\x1b]2;" + note + "\x1b\\"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\x1b]2;", run.output.find("\x1b]2;") + 1), std::string::npos)
        << "said once";
    EXPECT_EQ(run.said, note + "\n");
    if (fs::is_directory(dirs.folder())) {
      EXPECT_TRUE(namesIn(dirs.folder()).empty());
    }
    // --resume and its listing refuse the folder in one line.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--resume"}, {"--resume", "--list"}, {"--resume", "--forget", "1"}}) {
      const auto [status, said] = command(dirs, arguments);
      EXPECT_EQ(status, 2);
      EXPECT_EQ(said, "triven: cannot resume: the journal folder " + why + "\n");
    }
  }
}

TEST(JournalFolder, APlantedJournalIsNeverReplayedIntoAFileALinkPointsTo) {
  // Another user's journal file in the user's folder (root only: chown), and
  // a journal whose run's directory holds a link named like the day's log.
  StateDirs dirs;
  const fs::path victim = dirs.home.path / "profile";
  std::ofstream(victim) << "kept\n";
  fs::create_symlink(victim, dirs.run.path / todaysLogName());
  fs::create_directories(dirs.folder());
  const fs::path journal = dirs.folder() / "run-1-1-1.journal";
  // Read at 10 o'clock today, so that the log is today's.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::strftime(today, sizeof today, "%Y-%m-%d", ::localtime_r(&now, &local));
  std::ofstream(journal) << "triven journal 1\ndir " << hex(dirs.run.path.string())
                         << "\nkey 6e\nkey 79\nclock " << today << " 10:00:00\nlog "
                         << hex(todaysLogName()) << " 0\n";
  auto [status, said] = resumeRefused(dirs);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(said, "triven: cannot resume " + journal.string() + ": " + todaysLogName() +
                      " is a symbolic link (triven --resume --forget 1 forgets it)\n");
  EXPECT_EQ(readFile(victim), "kept\n");
  EXPECT_TRUE(fs::exists(journal)) << "kept, to be forgotten";
  if (::geteuid() != 0) return;
  fs::remove(dirs.run.path / todaysLogName());
  ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
  std::tie(status, said) = resumeRefused(dirs);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(said, "triven: cannot resume " + journal.string() +
                      ": it belongs to another user (triven --resume --forget 1 forgets it)\n");
  EXPECT_FALSE(fs::exists(dirs.run.path / todaysLogName())) << "no log made";
}

TEST(JournalFolder, AJournalThatCanNoLongerBeWrittenIsSaidOnceAndTheRunGoesOn) {
  // The journal's file may grow to 100 bytes only (as a full disk): the
  // header and a few keys fit, then a write fails.
  StateDirs dirs;
  PtyOptions options = dirs.options({}, dirs.run.path);
  options.fileSizeLimit = 100;
  PtySession s(options);
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  const fs::path journal = newestJournal(dirs);
  const std::string keys = "nnnn5\r1\r11\r";
  for (char c : keys) {
    s.type(std::string(1, c));
    s.settle(30);
  }
  ASSERT_TRUE(s.waitForText(11, "データ入力するレースの条件は？"));
  const std::string note =
      "triven: no journal is kept (" + journal.string() + ": File too large)" + kNotKept;
  EXPECT_NE(s.output().find("\x1b]2;" + note + "\x1b\\"), std::string::npos) << s.output();
  EXPECT_EQ(s.output().find("\x1b]2;", s.output().find("\x1b]2;") + 1), std::string::npos)
      << "said once";
  EXPECT_FALSE(fs::exists(journal)) << "a journal that misses keys would resume another race";
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  EXPECT_EQ(s.errorOutput(), note + "\n");
}

TEST(JournalFolder, AJournalCutShortUnderTheRunIsSaidOnceAndTheRunGoesOn) {
  // Another program empties the journal while the run keeps it: the next
  // key's record meets no file behind its memory (a bus error), which must
  // end the journal, not the run, whatever handlers the terminal set.
  StateDirs dirs;
  PtySession s(dirs.options({}, dirs.run.path));
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  const fs::path journal = newestJournal(dirs);
  fs::resize_file(journal, 0);
  for (char c : std::string("nnnn5\r1\r11\r")) {
    s.type(std::string(1, c));
    s.settle(30);
  }
  ASSERT_TRUE(s.waitForText(11, "データ入力するレースの条件は？")) << "the run went on";
  const std::string note =
      "triven: no journal is kept (" + journal.string() + ": Input/output error)" + kNotKept;
  EXPECT_NE(s.output().find("\x1b]2;" + note + "\x1b\\"), std::string::npos) << s.output();
  EXPECT_EQ(s.output().find("\x1b]2;", s.output().find("\x1b]2;") + 1), std::string::npos)
      << "said once";
  EXPECT_FALSE(fs::exists(journal));
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  EXPECT_EQ(s.errorOutput(), note + "\n");
}

TEST(JournalFolder, UnfinishedRacesAreListedForgottenAndTakenNewestFirstPastTheBadOnes) {
  StateDirs dirs;
  ScratchDirectory other;
  loseRun(dirs, setUpKeys());  // the older, in the run's directory
  const fs::path older = newestJournal(dirs);
  // The newer, elsewhere, in a log that held an earlier race: removed, it
  // cannot be made again.
  std::ofstream(other.path / todaysLogName(), std::ios::binary) << "an earlier race\r\n";
  loseRun(dirs, setUpKeys(), other.path);
  const fs::path newer = newestJournal(dirs);
  ASSERT_NE(older, newer);
  fs::remove(other.path / todaysLogName());

  const std::string log = ", log " + todaysLogName() + ", in ";
  const std::string keys = "  " + std::to_string(setUpKeys().size()) + " keys";
  const std::string newerWhen = listed(newer);
  const std::string both =
      "Unfinished races, the newest first (in " + dirs.folder().string() + "):\n" + "  1  " +
      newerWhen + keys + log + other.path.string() + "\n" +
      "     cannot be resumed: " + todaysLogName() + " was removed since the run\n" + "  2  " +
      listed(older) + keys + log + dirs.run.path.string() + "\n" +
      "triven --resume goes on with 2; triven --resume --forget N forgets N.\n";
  auto [status, shown] = command(dirs, {"--resume", "--list"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown, both);

  // --resume goes on with the older and says why not the newer.
  {
    PtySession s(dirs.options({"--resume"}, dirs.home.path));
    ASSERT_TRUE(settleFrame(s));
    EXPECT_NE(s.output().find("\x1b]2;triven: 1 newer unfinished race cannot be resumed (triven "
                              "--resume --list says why)\x1b\\"),
              std::string::npos);
    EXPECT_TRUE(s.waitForText(10, "斤量")) << "the weights asked, as when lost";
    s.type("\x03");
    EXPECT_EQ(s.waitExit(), 130);
    EXPECT_EQ(s.errorOutput(),
              "triven: 1 unfinished race: triven --resume goes on with it, triven --resume "
              "--forget 1 forgets it\n");
  }
  EXPECT_FALSE(fs::exists(older)) << "ended by Ctrl+C";

  std::tie(status, shown) = command(dirs, {"--resume", "--forget", "2"});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(shown, "triven: there is no unfinished race 2 (triven --resume --list lists them)\n");
  std::tie(status, shown) = command(dirs, {"--resume", "--forget", "1"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown, "Forgot race 1: " + newerWhen + keys + log + other.path.string() + "\n");
  EXPECT_TRUE(namesIn(dirs.folder()).empty());
  std::tie(status, shown) = command(dirs, {"--resume", "--list"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown, "No unfinished race.\n");
}

TEST(JournalFolder, WhatHoldsNothingToResumeGoesAndTiesSortTheSameEveryTime) {
  StateDirs dirs;
  fs::create_directories(dirs.folder());
  const std::string head = "triven journal 1\ndir " + hex(dirs.run.path.string()) + "\n";
  // A draft of a run lost while it made its journal; a run lost before its
  // first key; two runs of one process with the same time of change.
  std::ofstream(dirs.folder() / "run-100-7-1.new") << head;
  std::ofstream(dirs.folder() / "run-100-7-2.journal") << head << "out hangup\n";
  for (const char* name : {"run-100-7-3.journal", "run-100-7-4.journal"})
    std::ofstream(dirs.folder() / name) << head << "key 6e\n";
  const timespec same[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const char* name : {"run-100-7-3.journal", "run-100-7-4.journal"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (dirs.folder() / name).c_str(), same, 0), 0);
  const auto [status, shown] = command(dirs, {"--resume", "--list"});
  EXPECT_EQ(status, 0);
  const std::string when = listed(dirs.folder() / "run-100-7-3.journal");
  const std::string where = ", in " + dirs.run.path.string() + "\n";
  EXPECT_EQ(shown, "Unfinished races, the newest first (in " + dirs.folder().string() + "):\n" +
                       "  1  " + when + "  1 key" + where + "  2  " + when + "  1 key" + where +
                       "triven --resume goes on with 1; triven --resume --forget N forgets N.\n");
  EXPECT_EQ(namesIn(dirs.folder()),
            (std::vector<std::string>{"run-100-7-3.journal", "run-100-7-4.journal"}));
  // The one started later (the higher count) is 1: forgetting it leaves 3.
  EXPECT_EQ(command(dirs, {"--resume", "--forget", "1"}).first, 0);
  EXPECT_EQ(namesIn(dirs.folder()), (std::vector<std::string>{"run-100-7-3.journal"}));
}

}  // namespace
