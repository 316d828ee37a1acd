// Lost runs and --resume in a pseudo-terminal: a run killed (SIGKILL), ended
// (SIGTERM) or hung up (SIGHUP) at a random key of two whole races, then
// `triven --resume` and the rest of the keys, ends with the screen and the
// log of the same keys played in one uninterrupted run by the scripted
// front-end (and, in a build with the picture, the real screen of that run,
// as F12 saves it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "pty_checks.h"
#include "pty_session.h"
#include "resume_fixture.h"
#include "scripted/scripted_frontend.h"
#include "terminal/term_image.h"
#include "test_support/race_script.h"
#ifdef TRIVEN_HAVE_PICTURE
#include "picture/picture.h"
#include "test_support/png_decode_fixture.h"
#endif

namespace fs = std::filesystem;

using namespace resume_fixture;

namespace {

// The index of the key that starts the second race (set with the keys).
std::size_t restartIndex = 0;

// An 18-runner race with marks, heavy going and a correction, then a
// second race of 5 runners after the restart: set-up, data entry, the
// editor, the prediction, the closing question, a second race.
const std::vector<std::string>& allKeys() {
  static const std::vector<std::string> keys = [] {
    TypedKeys k;
    scriptRaceUpToEditor(k);
    scriptRaceCorrection(k);
    restartIndex = k.keys.size();
    k.type("y");
    k.type("nyx").type("nn").line("5").line("1").line("11").line("4").line("3").line("1").line("1");
    k.type("5557555755");
    // A grade no column takes: a beep, and the cell asked again.
    k.type("z");
    for (int f = 0; f < 6; ++f)
      for (int i = 0; i < 5; ++i) k.type(std::string(1, "abc"[(i + f) % 3]));
    k.type("n").type("n");
    return k.keys;
  }();
  return keys;
}

std::size_t restartKey() {
  allKeys();
  return restartIndex;
}

// The scripted front-end with the clock readings of a real run, one per
// reading in order.
class ClockedScript : public ScriptedFrontend {
 public:
  explicit ClockedScript(std::deque<DateTime> times) : times_(std::move(times)) {}
  DateTime now() override {
    if (times_.empty()) return ScriptedFrontend::now();
    DateTime t = times_.front();
    times_.pop_front();
    return t;
  }

 private:
  std::deque<DateTime> times_;
};

// The date and time lines of a log, in order.
std::deque<DateTime> clockReadings(const std::string& log) {
  std::deque<DateTime> times;
  static const std::regex stamp(
      "([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), stamp); it != std::sregex_iterator();
       ++it) {
    const auto& m = *it;
    times.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                     std::stoi(m[5]), std::stoi(m[6])});
  }
  return times;
}

struct Played {
  std::vector<std::string> rows;  // 1 to 24, blanks at the end cut
#ifdef TRIVEN_HAVE_PICTURE
  Picture picture;  // the real screen at the last frame
#endif
  std::string log;
};

// The first `count` keys in one uninterrupted run of the scripted front-end:
// the screen at the last frame and the log.
Played scripted(std::size_t count, std::deque<DateTime> times, const std::string& existing = "") {
  ScratchDirectory dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  if (!existing.empty() && !times.empty())
    std::ofstream(dir.path / logFileName(times.front()), std::ios::binary) << existing;
  ClockedScript frontend(std::move(times));
  for (std::size_t i = 0; i < count; ++i) frontend.key(allKeys()[i]);
  Machine machine(frontend);
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ScriptEnded&) {
  }
  Played played;
  for (int r = 1; r <= 24; ++r) played.rows.push_back(trimmed(machine.screen().rowText(r)));
#ifdef TRIVEN_HAVE_PICTURE
  played.picture = composePicture(machine.screen(), machine.plane());
#endif
  for (const auto& entry : fs::directory_iterator(dir.path)) played.log += readFile(entry.path());
  fs::current_path(before);
  return played;
}

// The characters of each row without the blanks: a terminal draws the
// grid's vertical lines in blank cells, and a character that some terminals
// draw one cell wide with a blank after it.
std::vector<std::string> charactersOf(std::vector<std::string> rows) {
  for (std::string& row : rows) {
    for (std::string_view line : {kLeftEdgeLine, kRightEdgeLine, kLeftEdgeBlock, kRightEdgeBlock})
      for (auto at = row.find(line); at != std::string::npos; at = row.find(line, at))
        row.erase(at, line.size());
    std::erase(row, ' ');
  }
  return rows;
}

// The characters the terminal shows once they are those of `rows`, or
// after a while (the frame follows the key's record in the journal).
std::vector<std::string> charactersOnceShowing(PtySession& s,
                                               const std::vector<std::string>& rows) {
  const std::vector<std::string> expected = charactersOf(rows);
  s.waitFor([&] { return charactersOf(rowsOf(s)) == expected; }, 10000);
  return charactersOf(rowsOf(s));
}

#ifdef TRIVEN_HAVE_PICTURE
// The picture of the screen shown now, as F12 saves it (the program never
// sees the key): empty when none was saved.
Picture screenshot(PtySession& s, const fs::path& directory) {
  auto pictures = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
      if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
  };
  s.type("\x1b[24~");
  if (!s.waitFor([&] { return !pictures().empty(); })) return {};
  s.settle(50);
  const fs::path saved = pictures().front();
  const DecodedPng png = decodePng(readFile(saved));
  fs::remove(saved);
  return png.picture;
}
#endif

TEST(Resume, ALostRunGoesOnAndEndsWithTheLogOfOneUninterruptedRun) {
  const std::size_t total = allKeys().size();
  // TRIVEN_TEST_SEED replays the runs of a failure.
  const char* given = std::getenv("TRIVEN_TEST_SEED");
  const unsigned seed = given ? static_cast<unsigned>(std::stoul(given)) : std::random_device{}();
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> point(0, total - 1);
  std::uniform_int_distribution<int> pause(0, 20);
  const int signals[] = {SIGKILL, SIGTERM, SIGHUP};
  const int exits[] = {128 + SIGKILL, 128 + SIGTERM, 129};
  for (int runNumber = 0; runNumber < 9; ++runNumber) {
    // The first runs lose the race at its ends: before any key, the last key.
    const std::size_t typed = runNumber == 0 ? 0 : runNumber == 1 ? total - 1 : point(random);
    const int which = runNumber % 3;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(runNumber) + ", " +
                 std::to_string(typed) + " keys, signal " + std::to_string(signals[which]));
    StateDirs dirs;
    {
      PtySession s(dirs.options({}, dirs.run.path));
      ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
      ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), 0, typed, restartKey()));
      // Lost at once or a moment later, while the program still writes.
      s.settle(pause(random));
      s.signal(signals[which]);
      EXPECT_EQ(s.waitExit(8000), exits[which]);
    }
    // Lost before the race's first key (at the start, or just after the
    // answer that starts another race): nothing to go on with. A kill leaves
    // the journal for the resume to clear; a run that ends by a signal clears
    // it itself.
    const bool keyless = typed == 0 || typed == restartKey() + 1;
    ASSERT_EQ(journals(dirs.folder()), keyless && signals[which] != SIGKILL ? 0u : 1u)
        << "the journal is kept while it holds a key of the race";
    if (keyless) {
      PtySession s(dirs.options({"--resume"}, dirs.home.path));
      EXPECT_EQ(s.waitExit(), 2);
      EXPECT_EQ(s.errorOutput(), "triven: no unfinished race to resume\n");
      EXPECT_EQ(journals(dirs.folder()), 0u);
      continue;
    }

    // Resumed from elsewhere: the log goes to the run's own directory.
    PtySession s(dirs.options({"--resume"}, dirs.home.path));
    ASSERT_TRUE(settleFrame(s));
    EXPECT_EQ(s.output().find('\a'), std::string::npos) << "the replay makes no sound";
    const fs::path logPath = dirs.run.path / todaysLogName();
    const std::deque<DateTime> early = clockReadings(fs::exists(logPath) ? readFile(logPath) : "");
    const Played resumed = scripted(typed, early);
    EXPECT_EQ(charactersOnceShowing(s, resumed.rows), charactersOf(resumed.rows))
        << "the screen as at the last key";
#ifdef TRIVEN_HAVE_PICTURE
    EXPECT_TRUE(screenshot(s, dirs.run.path) == resumed.picture)
        << "the picture as at the last key";
#endif
    ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), typed, total - 1, restartKey()));
    const Played closingScreen = scripted(total - 1, clockReadings(readFile(logPath)));
    EXPECT_EQ(charactersOnceShowing(s, closingScreen.rows), charactersOf(closingScreen.rows))
        << "the closing question's screen";
#ifdef TRIVEN_HAVE_PICTURE
    const Picture closing = screenshot(s, dirs.run.path);
#endif
    ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), total - 1, total, restartKey()));
    EXPECT_EQ(s.waitExit(8000), 0);
    EXPECT_EQ(s.errorOutput(), "");
    EXPECT_EQ(journals(dirs.folder()), 0u) << "the journal is removed at the end";

    const std::string log = readFile(logPath);
    const Played whole = scripted(total, clockReadings(log));
    EXPECT_EQ(log, whole.log) << "the log of one uninterrupted run";
    EXPECT_EQ(rowsOf(s), whole.rows);
#ifdef TRIVEN_HAVE_PICTURE
    EXPECT_TRUE(closing == scripted(total - 1, clockReadings(log)).picture)
        << "the closing question's picture";
#endif
    EXPECT_EQ(fs::directory_iterator(dirs.home.path), fs::directory_iterator())
        << "nothing written where the resume was started";
  }
}

// A log that ended in an end-of-file mark before the run: the run cut it at
// the opening, the resume does not cut again, and the log ends as one
// uninterrupted run's (the old text, then the races).
TEST(Resume, ALogThatEndedInAnEndOfFileMarkIsCutOnceAcrossTheResume) {
  const std::string existing = std::string("old race\r\n") + "\x1a\x1a";
  StateDirs dirs;
  const fs::path logPath = dirs.run.path / todaysLogName();
  std::ofstream(logPath, std::ios::binary) << existing;
  const std::size_t typed = 60;  // in the data entry of the first race
  {
    PtySession s(dirs.options({}, dirs.run.path));
    ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
    ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), 0, typed, restartKey()));
    s.signal(SIGKILL);
    s.waitExit();
  }
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  ASSERT_TRUE(settleFrame(s));
  ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), typed, allKeys().size(), restartKey()));
  EXPECT_EQ(s.waitExit(8000), 0);
  const std::string log = readFile(logPath);
  EXPECT_EQ(log.rfind("old race\r\n\r\n", 0), 0u) << "the mark cut once, the old text kept";
  EXPECT_EQ(log, scripted(allKeys().size(), clockReadings(log), existing).log);
}

// Lost again after the resume (the journal then holds the first way out in
// its middle) and resumed again: still the log of one uninterrupted run.
TEST(Resume, ARunLostTwiceComesBackTwice) {
  StateDirs dirs;
  const std::size_t firstLoss = 50, secondLoss = 150, total = allKeys().size();
  {
    PtySession s(dirs.options({}, dirs.run.path));
    ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
    ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), 0, firstLoss, restartKey()));
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitExit(), 128 + SIGTERM);
  }
  {
    PtySession s(dirs.options({"--resume"}, dirs.home.path));
    ASSERT_TRUE(settleFrame(s));
    ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), firstLoss, secondLoss, restartKey()));
    s.signal(SIGHUP);
    EXPECT_EQ(s.waitExit(), 129);
  }
  PtySession s(dirs.options({"--resume"}, dirs.home.path));
  ASSERT_TRUE(settleFrame(s));
  ASSERT_TRUE(typeTaken(s, dirs.folder(), allKeys(), secondLoss, total, restartKey()));
  EXPECT_EQ(s.waitExit(8000), 0);
  const std::string log = readFile(dirs.run.path / todaysLogName());
  EXPECT_EQ(log, scripted(total, clockReadings(log)).log);
  EXPECT_EQ(journals(dirs.folder()), 0u);
}

}  // namespace
