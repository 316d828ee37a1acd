// SIGINT, SIGTERM and SIGHUP at many instants of the way out (before the
// last frame, while it arrives, once the terminal has been handed back):
// each time the terminal's modes come back as they were found and the output
// ends with every byte of the hand-back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "pty_checks.h"
#include "pty_session.h"

namespace {

struct WayOut {
  const char* name;
  std::string keys;  // typed at the first question, in one write
  std::string last;  // the key that starts the way out
  int status;        // the way out's own exit status
};

std::string fiveRunnerRace() {
  std::string keys = "nnnn5\r1\r11\r4\r3\r1\r1\r5557555755";
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 5; ++i) keys += "abc"[(i + f) % 3];
  return keys + "n";
}

const WayOut kWaysOut[] = {
    {"the break key at the first question", "", "\x03", 130},
    {"the end after a race", fiveRunnerRace(), "n", 0},
};

struct Signal {
  int number;
  int status;  // the exit status it gives while the program still runs
};
const Signal kSignals[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};

// When the signal comes: a delay after the key that starts the way out, or
// (kFirstBytes) as soon as the first bytes after it arrive, or (kHandedBack)
// once the hand-back has arrived, while the program exits.
constexpr int kFirstBytes = -1;
constexpr int kHandedBack = -2;
const int kInstants[] = {0,    100,   300,   1000,        2000,       4000,
                         8000, 16000, 32000, kFirstBytes, kHandedBack};

std::string instantName(int instant) {
  if (instant == kFirstBytes) return "at the first bytes of the last frame";
  if (instant == kHandedBack) return "once handed back";
  return std::to_string(instant) + " us after the key";
}

TEST(WayOut, EverySignalAtEveryInstantLeavesTheTerminalHandedBack) {
  for (const WayOut& way : kWaysOut) {
    for (const Signal& sig : kSignals) {
      for (const int instant : kInstants) {
        SCOPED_TRACE(std::string(way.name) + ", " + strsignal(sig.number) + " " +
                     instantName(instant));
        ScratchDirectory dir;
        const termios before = freshPtyModes();
        PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
        ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
        if (!way.keys.empty()) {
          s.type(way.keys);
          ASSERT_TRUE(s.waitForText(11, "他のレースを予想しますか？(Y/N)", 8000));
        }
        s.settle(20);
        const std::size_t shown = s.output().size();
        s.type(way.last);
        if (instant >= 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(instant));
        } else if (instant == kFirstBytes) {
          ASSERT_TRUE(s.waitFor([&] { return s.output().size() > shown; }));
        } else {
          ASSERT_TRUE(s.waitFor([&] { return handBackProblem(s, before).empty(); }));
        }
        s.signal(sig.number);
        const int status = s.waitExit(8000);
        // The way out's own status, the signal's as the program takes it, or
        // (once it has handed the terminal back) the signal's default action.
        EXPECT_TRUE(status == way.status || status == sig.status || status == 128 + sig.number)
            << status;
        EXPECT_EQ(handBackProblem(s, before), "");
        EXPECT_TRUE(s.cursorVisible());
        EXPECT_EQ(unsafeOutput(s.output()), "");
      }
    }
  }
}

}  // namespace
