// Keys typed blind while the terminal is too small are thrown away, all but
// the break key: a yes typed then creates no log, and Ctrl+C still ends the
// run with the terminal handed back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pty_checks.h"
#include "pty_session.h"

namespace {

const std::string kLogQuestion = "ファイルを作成しますか？(Y/N)";

TEST(BlindKeys, OnlyTheBreakKeyCountsWhileTheTerminalIsTooSmall) {
  for (const bool breakKey : {false, true}) {
    SCOPED_TRACE(breakKey ? "Ctrl+C typed blind" : "y typed blind");
    ScratchDirectory dir;
    const termios before = freshPtyModes();
    PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
    ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
    s.type("n");
    ASSERT_TRUE(s.waitForText(11, kLogQuestion));
    s.resize(20, 60);
    ASSERT_TRUE(s.waitForText(4, "60x20"));
    // A whole paste of answers, then (or not) the break key among them.
    s.type(breakKey ? "yy\x03y" : "yYy\r\x1b[A");
    s.settle(200);
    s.resize(24, 80);
    if (breakKey) {
      EXPECT_EQ(s.waitExit(), 130);
      EXPECT_EQ(handBackProblem(s, before), "");
      EXPECT_FALSE(std::filesystem::exists(dir.path / todaysLogName()));
      continue;
    }
    ASSERT_TRUE(s.waitForText(11, kLogQuestion));
    s.settle(200);
    // The question as asked, nothing after it.
    const std::string asked = std::string(19, ' ') + kLogQuestion;
    EXPECT_EQ(s.row(11).substr(0, asked.size()), asked);
    EXPECT_EQ(s.row(11).find_first_not_of(' ', asked.size()), std::string::npos) << s.row(11);
    EXPECT_EQ(s.row(13), std::string(80, ' '));
    EXPECT_FALSE(std::filesystem::exists(dir.path / todaysLogName())) << "a log from blind keys";
    // Seen again, the question takes its answer (then the two mark
    // questions theirs).
    for (char k : std::string("nnn")) {
      s.type(std::string(1, k));
      s.settle(20);
    }
    ASSERT_TRUE(s.waitForText(13, "出走頭数を入力して下さい(5〜18)? "));
    s.type("\x03");
    EXPECT_EQ(s.waitExit(), 130);
    EXPECT_EQ(handBackProblem(s, before), "");
  }
}

}  // namespace
