// ESC and the next key in one write, as tmux and GNU screen pass on a lone
// ESC held for their escape time: the ESC key, then that key. In the
// correction editor ESC leaves it and N answers the question that follows.
#include <gtest/gtest.h>

#include <string>

#include "pty_checks.h"
#include "pty_session.h"

namespace {

std::string toTheEditor() {
  std::string keys = "nnnn5\r1\r11\r4\r3\r1\r1\r5557555755";
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 5; ++i) keys += "abc"[(i + f) % 3];
  return keys + "y";
}

TEST(EscapeKey, EscapeAndAKeyInOneWriteAreBothTaken) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  s.type(toTheEditor());
  ASSERT_TRUE(s.waitForText(9, "データ修正 [ESC]で修正終了", 8000));
  s.settle(100);
  s.type("\x1bn");
  EXPECT_TRUE(s.waitForText(11, "他のレースを予想しますか？(Y/N)", 8000)) << s.row(11);
  EXPECT_NE(s.row(10).find("本命"), std::string::npos) << s.row(10);
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

}  // namespace
