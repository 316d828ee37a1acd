// Runs killed with SIGKILL at random points of two races with the log: the
// log is always a prefix of the uninterrupted run's log, and once the
// program waits for a key it holds exactly what the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <string>

#include "machine/sjis.h"
#include "pty_checks.h"
#include "pty_session.h"

namespace fs = std::filesystem;

namespace {

// Two races of five runners with the log, the second after a restart.
std::string raceKeys() {
  std::string race =
      "nyx"
      "nn5\r1\r11\r4\r3\r1\r1\r"
      "5557555755";
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 5; ++i) race += "abc"[(i + f) % 3];
  return race + "n";
}
const std::string kKeys = raceKeys() + "y" + raceKeys() + "n";

// The log with its date and time lines masked, as two runs differ there.
std::string masked(const std::string& log) {
  static const std::regex stamp("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(log, stamp, "DATE TIME");
}

// Runs the program in `dir`, typing the first `count` keys one by one;
// `kill` ends it with SIGKILL, at once or once the output has gone quiet.
enum class Kill { None, AtOnce, WhenQuiet };
int run(const ScratchDirectory& dir, std::size_t count, Kill kill, PtySession** keep = nullptr) {
  static std::unique_ptr<PtySession> last;
  last = std::make_unique<PtySession>(PtyOptions{24, 80, {}, {}, dir.path.string()});
  PtySession& s = *last;
  if (keep) *keep = &s;
  if (!s.waitForText(9, "液晶で表示しますか？(Y/N)")) return -1;
  for (std::size_t i = 0; i < count; ++i) {
    s.type(std::string(1, kKeys[i]));
    s.settle(2);
  }
  if (kill == Kill::WhenQuiet) {
    // Quiet: no output for a while, the program waits for a key.
    for (std::size_t seen = s.output().size();; seen = s.output().size()) {
      s.settle(80);
      if (s.output().size() == seen) break;
    }
  }
  if (kill != Kill::None) s.signal(SIGKILL);
  return s.waitExit(8000);
}

// The last whole line of the log (without its CRLF), empty when none.
std::string lastLine(const std::string& log) {
  if (log.size() < 2) return {};
  const std::string body = log.substr(0, log.size() - 2);
  const std::size_t start = body.rfind("\r\n");
  return start == std::string::npos ? body : body.substr(start + 2);
}

TEST(KilledRuns, TheLogIsAPrefixOfTheWholeRunAndHoldsWhatTheScreenShows) {
  ScratchDirectory whole;
  ASSERT_EQ(run(whole, kKeys.size(), Kill::None), 0);
  const std::string reference = masked(readFile(whole.path / todaysLogName()));
  ASSERT_EQ(std::count(reference.begin(), reference.end(), '\n'), 2 * 11);

  const unsigned seed = std::random_device{}();
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> point(0, kKeys.size() - 1);
  for (int runNumber = 0; runNumber < 12; ++runNumber) {
    const std::size_t keysTyped = point(random);
    const Kill kill = runNumber % 2 ? Kill::AtOnce : Kill::WhenQuiet;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(runNumber) + ", " +
                 std::to_string(keysTyped) + " keys, killed " +
                 (kill == Kill::AtOnce ? "at once" : "when quiet"));
    ScratchDirectory dir;
    PtySession* s = nullptr;
    EXPECT_EQ(run(dir, keysTyped, kill, &s), 128 + SIGKILL);
    const fs::path logPath = dir.path / todaysLogName();
    const std::string log = fs::exists(logPath) ? masked(readFile(logPath)) : "";
    EXPECT_EQ(reference.compare(0, log.size(), log), 0) << "not a prefix of the whole run's log";
    if (kill != Kill::WhenQuiet) continue;

    // What the screen shows, newest first, names the log's last line.
    const std::string line = lastLine(log);
    if (s->row(10).find("本命") != std::string::npos) {
      EXPECT_EQ(line.rfind(SJ("本命"), 0), 0u) << "picks shown";
    } else if (s->row(2).find("競馬場 第") != std::string::npos) {
      EXPECT_NE(line.find(SJ("競馬場 第")), std::string::npos) << "race header shown";
    } else if (s->row(9).find("液晶で表示しますか") != std::string::npos &&
               s->row(14).find("RZ.TXT") == std::string::npos) {
      // The start-up questions, the log not yet opened: nothing, or the
      // race before.
      EXPECT_TRUE(line.empty() || line.rfind(SJ("本命"), 0) == 0) << line;
    } else {
      // The log opened, its name shown, or the set-up under way.
      EXPECT_EQ(line, "DATE TIME") << "log opened";
    }
    EXPECT_TRUE(log.empty() || log.compare(log.size() - 2, 2, "\r\n") == 0);
  }
}

}  // namespace

namespace {

// A hang-up signal in the middle of a race: the log keeps what it had and is
// closed, the program ends as hung up, and a terminal still there is handed
// back as on any way out (its last screen without colours); a key typed
// after the hang-up is not answered.
TEST(KilledRuns, HangUpSignalClosesTheLogAndHandsBackATerminalStillThere) {
  ScratchDirectory dir;
  const termios before = freshPtyModes();
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  for (char k : kKeys.substr(0, 3 + 2 + 16 + 4)) {
    s.type(std::string(1, k));
    s.settle(2);
  }
  ASSERT_TRUE(s.waitForText(2, "競馬場 第 11 R"));
  s.settle(100);
  const std::size_t shown = s.output().size();
  s.signal(SIGHUP);
  s.type("a");
  EXPECT_EQ(s.waitExit(), 129);
  s.settle(100);
  const std::string after = s.output().substr(shown);
  EXPECT_FALSE(std::regex_search(after, std::regex("\x1b\\[[0-9;]*(3|4|9|10)[0-7]m")))
      << "colours after the hang-up";
  // The a may come after the hand-back, which the terminal then echoes.
  EXPECT_EQ(handBackProblem(s, before, "a"), "");
  EXPECT_NE(s.row(2).find("府中競馬場 第 11 R"), std::string::npos) << s.row(2);
  EXPECT_EQ(s.background(2, 40), -1);
  EXPECT_EQ(s.row(4).substr(0, 15), "          1   5") << "the weight, not the a";
  const std::string log = masked(readFile(dir.path / todaysLogName()));
  EXPECT_EQ(lastLine(log).find(SJ("府中競馬場 第 11 R")), 0u) << lastLine(log);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
}

}  // namespace
