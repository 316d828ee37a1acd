// What a person at a terminal expects, through a pseudo-terminal: colours
// that read as the original's, the locale's character set, Ctrl+L, the
// line editor's keys, the cursor in the correction editor, the screen left
// readable on every way out, terminals the program cannot use, and a
// terminal that fails while the program draws.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "machine/sjis.h"
#include "pty_checks.h"
#include "pty_session.h"
#include "terminal/charset.h"

namespace fs = std::filesystem;

namespace {

const std::string kDisplayQuestion = "液晶で表示しますか？(Y/N)";
const std::string kRunnerQuestion = "出走頭数を入力して下さい(5〜18)? ";
const std::string kCorrectionQuestion = "データ修正をしますか？(Y/N)";
const std::string kEditorTitle = "データ修正 [ESC]で修正終了";

// Five runners of a regular race from the start to the entry table.
const std::string kToTheTable = "nnnn5\r1\r11\r4\r3\r1\r1\r";
// Every cell of those five runners, up to the correction question.
std::string everyCell() {
  std::string keys = "5557555755";
  for (int f = 0; f < 9; ++f)
    for (int i = 0; i < 5; ++i) keys += "abc"[static_cast<std::size_t>(i + f) % 3];
  return keys;
}

void typeKeys(PtySession& s, const std::string& keys) {
  for (char k : keys) {
    s.type(std::string(1, k));
    s.settle(5);
  }
}

// The number of cells whose character is one of the edge lines.
int edgeLines(const PtySession& s) {
  int n = 0;
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) {
      const std::uint32_t ch = s.cell(r, c).chars[0];
      n += ch == 0x23B8 || ch == 0x23B9;
    }
  return n;
}

// What is wrong with the screen as a way out leaves it: any colour, grid
// line or edge glyph left, or the cursor not on a fresh line below the text.
std::string leftInColour(const PtySession& s) {
  int lastText = 0;
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) {
      const VTermScreenCell cell = s.cell(r, c);
      if (s.background(r, c) != -1 || s.foreground(r, c) != -1)
        return "a colour at " + std::to_string(r) + "," + std::to_string(c);
      if (cell.attrs.underline || cell.attrs.reverse)
        return "a line or reverse video at " + std::to_string(r) + "," + std::to_string(c);
      if (cell.chars[0] == 0x23B8 || cell.chars[0] == 0x23B9)
        return "an edge line at " + std::to_string(r) + "," + std::to_string(c);
      if (cell.chars[0] != 0 && cell.chars[0] != ' ') lastText = r;
    }
  if (s.cursorRow() != lastText + 1 || s.cursorColumn() != 1)
    return "the cursor at " + std::to_string(s.cursorRow()) + "," +
           std::to_string(s.cursorColumn()) + ", the text ending on row " +
           std::to_string(lastText);
  return {};
}

TEST(Colours, FullIntensityTextAndTheGridColourInBlanksBesideMarks) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  typeKeys(s, kToTheTable + everyCell());
  ASSERT_TRUE(s.waitForText(10, kCorrectionQuestion, 8000));
  s.type("n");
  ASSERT_TRUE(s.waitForText(10, "本命", 8000));
  // The Comp column's marks: the cell after a mark drawn one cell wide is a
  // blank that keeps the grid's line, in the grid's yellow.
  int marks = 0;
  for (int r = 4; r <= 8; ++r)
    for (int c = 9; c < 79; ++c) {
      const std::uint32_t ch = s.cell(r, c).chars[0];
      if (ch != 0x25CE && ch != 0x25CB && ch != 0x25B2 && ch != 0x25B3) continue;
      ++marks;
      EXPECT_EQ(s.foreground(r, c), 15) << r << "," << c;
      EXPECT_EQ(s.cell(r, c + 1).chars[0], static_cast<std::uint32_t>(' '));
      EXPECT_EQ(s.cell(r, c + 1).attrs.underline, 1u) << r << "," << c + 1;
      EXPECT_EQ(s.foreground(r, c + 1), 11) << r << "," << c + 1;
    }
  EXPECT_EQ(marks, 4);
  EXPECT_EQ(s.background(6, 40), 4);
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

TEST(Colours, ExactColoursWhereTheTerminalAnnouncesThem) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {"COLORTERM=truecolor"}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  EXPECT_EQ(s.foregroundRgb(9, 20), (CellRgb{255, 255, 255}));
  typeKeys(s, kToTheTable);
  ASSERT_TRUE(s.waitForText(3, "馬番", 8000));
  s.settle();
  EXPECT_EQ(s.backgroundRgb(12, 40), (CellRgb{0, 0, 255}));
  EXPECT_EQ(s.foregroundRgb(3, 9), (CellRgb{255, 255, 0}));
  EXPECT_NE(s.output().find("\x1b[58:2::255:255:0m"), std::string::npos);
  EXPECT_FALSE(std::regex_search(s.output(), std::regex("\x1b\\[[0-9;]*\\b(3|4|9|10)[0-7]m")))
      << "a standard colour";
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

// A terminal set to EUC-JP or Shift-JIS: the screen in that set (the edge
// lines as "|"), and typed characters, full-width ones too, read in it. The
// locale need not be installed here: its name says the set.
TEST(Locale, EucJpAndShiftJisTerminals) {
  struct Case {
    std::vector<std::string> environment;
    Charset charset;
  };
  // With LOCPATH naming no directory, no locale but C is installed.
  const Case cases[] = {
      {{"LANG=ja_JP.eucJP"}, Charset::EucJp},
      {{"LANG=ja_JP.eucJP", "LOCPATH=/nonexistent"}, Charset::EucJp},
      {{"LANG=ja_JP.SJIS"}, Charset::ShiftJis},
      {{"LANG=C.UTF-8", "LC_CTYPE=ja_JP.SJIS", "LOCPATH=/nonexistent"}, Charset::ShiftJis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.front() + " " + c.environment.back());
    ScratchDirectory dir;
    const termios before = freshPtyModes();
    PtyOptions options{24, 80, c.environment, {}, dir.path.string()};
    options.charset = c.charset;
    PtySession s(options);
    ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
    EXPECT_NE(s.row(5).find("トリヴェン Ver.3.0"), std::string::npos) << s.row(5);
    // In the terminal's set: full-width ｎ, then plain keys, then the
    // runner count as full-width digits.
    std::string fullWidthN, five;
    appendShiftJis(fullWidthN, SJ("ｎ"), c.charset);
    appendShiftJis(five, SJ("５"), c.charset);
    s.type(fullWidthN);
    ASSERT_TRUE(s.waitForText(11, "ファイルを作成しますか？(Y/N)"));
    EXPECT_NE(s.row(9).find(kDisplayQuestion + "n"), std::string::npos) << s.row(9);
    typeKeys(s, "nnn");
    ASSERT_TRUE(s.waitForText(13, kRunnerQuestion));
    s.type(five);
    s.settle();
    EXPECT_NE(s.row(13).find(kRunnerQuestion + "5"), std::string::npos) << s.row(13);
    typeKeys(s, "\r1\r11\r4\r3\r1\r1\r");
    ASSERT_TRUE(s.waitForText(3, "馬番", 8000));
    s.settle();
    EXPECT_EQ(s.row(5).substr(0, 13), "        | 2 |");
    EXPECT_EQ(edgeLines(s), 0);
    EXPECT_EQ(s.output().find("\xe2\x8e"), std::string::npos) << "UTF-8 of an edge line";
    s.type("\x03");
    EXPECT_EQ(s.waitExit(), 130);
    EXPECT_NE(s.row(2).find("府中競馬場 第 11 R"), std::string::npos) << s.row(2);
    EXPECT_EQ(handBackProblem(s, before), "");
  }
}

// A character set the program cannot use, or a terminal that cannot place
// the cursor: one line saying what is needed, exit status 2, and nothing
// sent to the terminal or changed in it.
TEST(Locale, UnusableTerminalsAreLeftUntouched) {
  struct Case {
    std::vector<std::string> environment;
    const char* message;
  };
  const Case cases[] = {
      {{"LANG=en_US.ISO-8859-1"},
       "triven: needs UTF-8, EUC-JP or Shift_JIS, not ISO-8859-1 (try LANG=C.UTF-8)\n"},
      {{"LANG=C", "LC_ALL=ko_KR.eucKR"},
       "triven: needs UTF-8, EUC-JP or Shift_JIS, not eucKR (try LANG=C.UTF-8)\n"},
      // A locale name from the environment is shown without its control bytes.
      {{"LANG=xx_XX.\x1b]2;owned\x07"},
       "triven: needs UTF-8, EUC-JP or Shift_JIS, not \\x1B]2;owned\\x07 (try LANG=C.UTF-8)\n"},
      {{"TERM=dumb"},
       "triven: TERM=dumb cannot place the cursor; triven needs a terminal like xterm\n"},
      {{"TERM=unknown"},
       "triven: TERM=unknown cannot place the cursor; triven needs a terminal like xterm\n"},
      {{"TERM"}, "triven: needs a terminal that can place the cursor, but TERM is not set\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScratchDirectory dir;
    const termios before = freshPtyModes();
    PtySession s(PtyOptions{24, 80, c.environment, {}, dir.path.string()});
    EXPECT_EQ(s.waitExit(), 2);
    EXPECT_EQ(s.errorOutput(), c.message);
    EXPECT_EQ(s.output(), "");
    EXPECT_TRUE(sameModes(s.modes(), before));
  }
}

// Ctrl+L draws the whole screen again over what another process wrote,
// and is no key: the question still waits for its answer.
TEST(Conventions, CtrlLRepaintsAndNeverReachesTheProgram) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  s.settle();
  std::vector<std::string> rows;
  for (int r = 1; r <= 24; ++r) rows.push_back(s.row(r));
  s.writeOver("\x1b[5;1Hwritten over\x1b[44m\x1b[9;30Hxx\x1b[0m\x1b[20;1H");
  ASSERT_TRUE(s.waitForText(5, "written over"));
  s.type("\x0c");
  ASSERT_TRUE(s.waitFor([&] { return s.row(5) == rows[4]; }));
  s.settle();
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.row(r), rows[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(s.background(9, 30), 0);
  EXPECT_EQ(s.cursorRow(), 9);
  EXPECT_EQ(s.cursorColumn(), 45);
  s.type("n");
  ASSERT_TRUE(s.waitForText(11, "ファイルを作成しますか？(Y/N)"));
  EXPECT_NE(s.row(9).find(kDisplayQuestion + "n "), std::string::npos) << s.row(9);
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

// Ctrl+W takes back the last word and Ctrl+U the line; full-width digits
// are digits.
TEST(Conventions, LineEditingKeysAndFullWidthDigits) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  typeKeys(s, "nnnn");
  ASSERT_TRUE(s.waitForText(13, kRunnerQuestion));
  s.type("12 34");
  s.settle();
  s.type("\x17");
  s.settle();
  EXPECT_EQ(s.row(13), std::string(9, ' ') + kRunnerQuestion + "12" + std::string(36, ' '));
  EXPECT_EQ(s.cursorColumn(), 46);
  s.type("\x15");
  s.settle();
  EXPECT_EQ(s.row(13), std::string(9, ' ') + kRunnerQuestion + std::string(38, ' '));
  EXPECT_EQ(s.cursorColumn(), 43);
  s.type("１８");
  s.settle();
  EXPECT_NE(s.row(13).find(kRunnerQuestion + "18 "), std::string::npos) << s.row(13);
  // Taken as the number 18: the next question comes.
  s.type("\r");
  ASSERT_TRUE(s.waitForText(19, "1 〜 0"));
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

// While the correction editor waits the dark cell is the cursor: the
// terminal's cursor is hidden there, and shown again at every question.
TEST(Conventions, TheCursorIsHiddenWhileTheEditorWaits) {
  ScratchDirectory dir;
  PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  typeKeys(s, kToTheTable + everyCell());
  ASSERT_TRUE(s.waitForText(10, kCorrectionQuestion, 8000));
  EXPECT_TRUE(s.cursorVisible());
  s.type("y");
  ASSERT_TRUE(s.waitForText(9, kEditorTitle));
  EXPECT_FALSE(s.cursorVisible());
  s.type("6");
  s.settle();
  EXPECT_FALSE(s.cursorVisible());
  // Re-entering the cell asks with the cursor shown; then the editor again.
  s.type("\r");
  ASSERT_TRUE(s.waitFor([&] { return s.cursorVisible(); }));
  s.type("a");
  ASSERT_TRUE(s.waitFor([&] { return !s.cursorVisible(); }));
  s.type("\x1b");
  ASSERT_TRUE(s.waitForText(10, kCorrectionQuestion));
  EXPECT_TRUE(s.cursorVisible());
  s.type("\x03");
  EXPECT_EQ(s.waitExit(), 130);
}

// Every way out leaves the last screen readable without its colours, the
// shell on a fresh line below it.
TEST(Conventions, EveryWayOutLeavesTheScreenWithoutColours) {
  enum class Way { Break, Terminate, End, Error };
  struct Case {
    const char* name;
    Way way;
    int status;
  };
  const Case cases[] = {
      {"break", Way::Break, 130},
      {"SIGTERM", Way::Terminate, 128 + SIGTERM},
      {"the end", Way::End, 0},
      {"an error", Way::Error, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const termios before = freshPtyModes();
    // The log's name taken by a directory: opening it fails.
    if (c.way == Way::Error) fs::create_directory(dir.path / todaysLogName());
    PtySession s(PtyOptions{24, 80, {}, {}, dir.path.string()});
    ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
    if (c.way == Way::Error) {
      typeKeys(s, "ny");
    } else {
      typeKeys(s, kToTheTable);
      ASSERT_TRUE(s.waitForText(3, "馬番", 8000));
      s.settle();
      EXPECT_GT(edgeLines(s), 0);
      if (c.way == Way::Break) s.type("\x03");
      if (c.way == Way::Terminate) s.signal(SIGTERM);
      if (c.way == Way::End) {
        typeKeys(s, everyCell() + "n");
        ASSERT_TRUE(s.waitForText(11, "他のレースを予想しますか？(Y/N)", 8000));
        s.type("n");
      }
    }
    EXPECT_EQ(s.waitExit(), c.status);
    EXPECT_EQ(leftInColour(s), "");
    EXPECT_EQ(handBackProblem(s, before), "");
    if (c.way == Way::Error) {
      EXPECT_NE(s.row(14).find(todaysLogName()), std::string::npos) << s.row(14);
    } else {
      EXPECT_NE(s.row(3).find("馬番"), std::string::npos) << s.row(3);
      EXPECT_NE(s.row(2).find("府中競馬場 第 11 R"), std::string::npos) << s.row(2);
    }
    if (c.way == Way::End) {
      EXPECT_NE(s.row(11).find("終了しました"), std::string::npos);
    }
    if (c.way == Way::Break) {
      bool shown = false;
      for (int r = 1; r <= 24; ++r) shown = shown || s.row(r).find("*Break*") != std::string::npos;
      EXPECT_TRUE(shown);
    }
  }
}

// The terminal goes away while the program is drawing and cannot finish a
// write: with hang-up signals ignored (as under nohup) the failing write is
// all the program sees. It ends as hung up, at once, with its log closed.
TEST(Faults, AWriteThatFailsEndsTheRunAsHungUp) {
  ScratchDirectory dir;
  PtyOptions options{24, 80, {}, {}, dir.path.string()};
  options.ignoreHangUp = true;
  PtySession s(options);
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  typeKeys(s, "ny");
  ASSERT_TRUE(s.waitForText(16, "何かキーを押してください。"));
  typeKeys(s, "xnn" + kToTheTable.substr(4));
  ASSERT_TRUE(s.waitForText(3, "馬番", 8000));
  s.settle();
  // Whole repaints, far more than the terminal holds unread: the program
  // is left in the middle of a write.
  s.stopReading();
  typeKeys(s, std::string(100, '\x0c'));
  s.hangUp();
  EXPECT_EQ(s.waitExit(), 129);
  const std::string log = readFile(dir.path / todaysLogName());
  EXPECT_NE(log.find("Ver. 3.0"), std::string::npos);
  EXPECT_NE(log.find(SJ("府中競馬場 第 11 R")), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  EXPECT_EQ(s.errorOutput(), "");
}

}  // namespace
