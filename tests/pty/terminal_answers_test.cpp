// The questions the program asks its terminal at start. A terminal that
// answers nothing (libvterm here answers only what this test types) costs
// the wait's limit once; answers that come late, cut in two, or between
// typed keys are never taken as keys: no refused key rings, and the keys
// typed with them are taken.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pty_checks.h"
#include "pty_session.h"

namespace {

const char* const kFirstQuestion = "液晶で表示しますか？(Y/N)";
const char* const kQuestions = "\x1b[>c\x1b[>0q\r\xe2\x96\x8f\x1b[6n\r\x1b[K\x1b[c";

std::size_t count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalAnswers, ASilentTerminalCostsTheLimitOnce) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitFor([&] { return s.output().find(kQuestions) != std::string::npos; }));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.waitForText(9, kFirstQuestion));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - asked);
  // The limit is 100 ms; the rest is room for a machine with every core busy.
  EXPECT_LT(waited.count(), 1000);
  EXPECT_EQ(count(s.output(), "\x1b[c"), 1u);
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

TEST(TerminalAnswers, LateCutOffAndMixedAnswersAreNeverKeys) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, kFirstQuestion));
  // To a line input, which shows every key it takes.
  s.type("nnnn");
  const std::string question = "出走頭数を入力して下さい(5〜18)? ";
  ASSERT_TRUE(s.waitForText(13, question)) << s.row(13);
  const std::size_t before = s.output().size();
  // Long after the wait: xterm's answers, the first cut off in the middle
  // of its numbers, another cut after its ESC, with keys between them.
  s.type("\x1b[>41;3");
  s.settle(200);
  s.type("79;0c1\x1bP>|XTerm(379)\x1b\\\x1b");
  s.settle(20);
  s.type("[1;2R");
  s.settle(100);
  // The primary attributes' answer with a key after it in one read.
  s.type("\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c2");
  ASSERT_TRUE(s.waitForText(13, question + "12")) << s.row(13);
  s.settle(100);
  EXPECT_EQ(s.row(13), std::string(9, ' ') + question + "12" + std::string(36, ' '));
  EXPECT_EQ(s.output().find('\a', before), std::string::npos) << "an answer was taken as a key";
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

}  // namespace
