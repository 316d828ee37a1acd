// Hostile bytes at every kind of prompt, through a pseudo-terminal: every
// byte, broken UTF-8, escape sequences, a lone ESC, a bracketed paste and a
// 1 MB paste. The program must neither crash nor hang, keep the rows it does
// not ask on, bound its line input, and send nothing of it raw to the
// terminal; afterwards the prompt still takes its answer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pty_checks.h"
#include "pty_session.h"

namespace {

struct Prompt {
  const char* name;
  std::string reach;     // keys that lead to the prompt
  int row;               // the row it asks on
  int cursorRow;         // where the cursor waits
  std::string waitText;  // shown on that row once it asks
  std::string answers;   // bytes this prompt would take as an answer
  std::string answer;    // then a real answer
  int nextRow;           // and what shows after it
  std::string nextText;
};

// Five runners of a regular race: the set-up lines, then every cell.
const std::string kSetUp = "nnnn5\r1\r11\r4\r3\r1\r1\r";
std::string weights() { return "5557555755"; }
std::string allCells() {
  std::string keys = weights();
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 5; ++i) keys += "abc"[(i + f) % 3];
  return keys;
}

const std::vector<Prompt> kPrompts = {
    {"yes/no question", "", 9, 9, "液晶で表示しますか？(Y/N)", "yYnN", "n", 11,
     "ファイルを作成しますか？(Y/N)"},
    {"line input", "nnnn", 13, 13, "出走頭数を入力して下さい(5〜18)? ", "\r\n", "\r5\r", 19,
     "1 〜 0"},
    {"grade cell", kSetUp + weights(), 10, 4, "適正を(A)(B)(C)(D)(E)", "abcdeABCDE", "b", 5, "*"},
    {"correction editor", kSetUp + allCells() + "y", 9, 11, "データ修正 [ESC]で修正終了",
     "2468\r\n\x1b", "\x1b", 10, "データ修正をしますか？(Y/N)"},
    {"closing question", kSetUp + allCells() + "n", 11, 12, "他のレースを予想しますか？(Y/N)",
     "yYnN", "n", 11, "終了しました"},
};

// Every byte but the break key, the suspend key and the prompt's answers.
std::string everyByteBut(const std::string& answers) {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    if (b != 0x03 && b != 0x1a && answers.find(static_cast<char>(b)) == std::string::npos)
      bytes += static_cast<char>(b);
  return bytes;
}

struct Payload {
  const char* name;
  std::string bytes;
};

std::vector<Payload> payloadsFor(const Prompt& p) {
  std::vector<Payload> list = {
      {"every byte", everyByteBut(p.answers)},
      {"broken UTF-8",
       "\x80\xbf\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf8\x88\x80\x80\x80\xfe\xff\xe6\xb6 \xf0\x9f"},
      {"characters without Shift-JIS", "\xf0\x9f\x98\x80\xc3\xa9\xe2\x82\xac"},
      {"escape sequences",
       "\x1b[A\x1b[1;5D\x1bOP\x1b[[A\x1b[15~\x1b[6n\x1b[?1049h"
       "\x1b[99999999999999999999;1H\x1b[\x1b[?"},
      {"bracketed paste", "\x1b[200~zq,@\x1b[201~"},
  };
  if (p.answers.find('\x1b') == std::string::npos) list.push_back({"lone ESC", "\x1b"});
  // An ESC before anything but [ or O is the ESC key, then keys of their
  // own: for a question that takes none of them.
  if (p.answers == "yYnN")
    list.push_back({"ESC before other bytes",
                    "\x1b]0;ZZ\x07\x1bP+q\x1b\\\x1b"
                    "c"});
  return list;
}

TEST(HostileInput, NothingCrashesHangsLeaksOrSpillsAtAnyPrompt) {
  for (const Prompt& prompt : kPrompts) {
    for (const Payload& payload : payloadsFor(prompt)) {
      SCOPED_TRACE(std::string(prompt.name) + ", " + payload.name);
      ScratchDirectory dir;
      PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
      const termios before = freshPtyModes();
      ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
      for (char k : prompt.reach) {
        s.type(std::string(1, k));
        s.settle(3);
      }
      ASSERT_TRUE(s.waitForText(prompt.row, prompt.waitText, 8000));
      s.settle(60);
      std::vector<std::string> rows;
      for (int r = 1; r <= 24; ++r) rows.push_back(s.row(r));

      s.type(payload.bytes);
      s.settle(300);
      EXPECT_EQ(unsafeOutput(s.output()), "");
      // Only the prompt's own row may change, and only after the prompt.
      for (int r = 1; r <= 24; ++r) {
        if (r == prompt.row)
          EXPECT_NE(s.row(r).find(prompt.waitText), std::string::npos) << s.row(r);
        else
          EXPECT_EQ(s.row(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
      }
      EXPECT_EQ(s.cursorRow(), prompt.cursorRow);

      s.type(prompt.answer);
      EXPECT_TRUE(s.waitForText(prompt.nextRow, prompt.nextText, 8000)) << s.row(prompt.nextRow);
      // The closing question's "no" ends the program. A break key typed then
      // would reach a terminal whose modes are already back, where it makes
      // the kernel discard the output not yet read, the hand-back among it.
      const bool ends = prompt.nextText == "終了しました";
      if (!ends) s.type("\x03");
      EXPECT_EQ(s.waitExit(), ends ? 0 : 130);
      EXPECT_EQ(handBackProblem(s, before), "");
      EXPECT_EQ(unsafeOutput(s.output()), "");
    }
  }
}

TEST(HostileInput, AMegabytePasteIntoALineIsBoundedAndQuick) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  const termios before = freshPtyModes();
  ASSERT_TRUE(s.waitForText(9, "液晶で表示しますか？(Y/N)"));
  s.type("nnnn");
  const std::string prompt = "出走頭数を入力して下さい(5〜18)? ";
  ASSERT_TRUE(s.waitForText(13, prompt));
  s.settle(60);
  const std::size_t outputBefore = s.output().size();

  std::string paste;
  while (paste.size() < (1u << 20)) paste += "1234567890";
  const auto start = std::chrono::steady_clock::now();
  typeInPieces(s, paste);
  // The program has taken it all once the last refused key has beeped.
  s.settle(500);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 30.0);
  // The line stays on its row and ends at column 78: the prompt fills
  // columns 10 to 42, the typed digits 43 to 78.
  EXPECT_EQ(s.row(13), std::string(9, ' ') + prompt + paste.substr(0, 36) + "  ");
  EXPECT_EQ(s.row(14), std::string(80, ' '));
  // Beeps come at most one a frame, and frames are not sent for nothing:
  // far fewer bytes out than in.
  const std::string sent = s.output().substr(outputBefore);
  EXPECT_EQ(unsafeOutput(sent), "");
  EXPECT_LT(sent.size(), paste.size() / 8) << "bytes written for a 1 MB paste";
  RecordProperty("paste_seconds", std::to_string(seconds));
  RecordProperty("paste_bytes_out", std::to_string(sent.size()));

  // The line is a number out of range: asked again on a row blanked to its
  // end, and then 5 is taken.
  s.type("\r");
  ASSERT_TRUE(s.waitForText(13, prompt));
  s.settle();
  EXPECT_EQ(s.row(13), std::string(9, ' ') + prompt + std::string(38, ' '));
  s.type("5\r");
  EXPECT_TRUE(s.waitForText(19, "1 〜 0", 8000));
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
  EXPECT_EQ(handBackProblem(s, before), "");
}

}  // namespace
