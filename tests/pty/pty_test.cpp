// The program in a pseudo-terminal: what a person sees, and the terminal
// handed back after every way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "pty_checks.h"
#include "pty_session.h"
#include "test_support/screen_text.h"

namespace {

// A whole row holding the text at the column.
std::string rowWith(int column, const std::string& utf8, int width = 80) {
  return screen_text::rowOf({{column, utf8}}, width);
}

const std::string kDisplayQuestion = "液晶で表示しますか？(Y/N)";
const std::string kLogQuestion = "ファイルを作成しますか？(Y/N)";

struct PtyTest : ::testing::Test {
  std::filesystem::path dir;
  termios before{};
  PtyTest() {
    char pattern[] = "/tmp/triven-pty-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~PtyTest() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<PtySession> start(int rows = 24, int columns = 80,
                                    std::vector<std::string> env = {}) {
    // The modes of a new pty, as the program finds its terminal: read from the
    // session itself they may already be the program's raw ones.
    before = freshPtyModes();
    auto s = std::make_unique<PtySession>(PtyOptions{rows, columns, env, {}, dir.string()});
    return s;
  }
  void expectRestored(PtySession& s) {
    EXPECT_TRUE(sameModes(s.modes(), before));
    const std::string& out = s.output();
    EXPECT_NE(out.rfind("\x1b[?7h"), std::string::npos);
    EXPECT_GT(out.rfind("\x1b[?7h"), out.rfind("\x1b[?7l"));
    EXPECT_GT(out.rfind("\x1b[?25h"), out.rfind("\x1b[?25l"));
    EXPECT_TRUE(s.cursorVisible());
  }
};

TEST_F(PtyTest, TitleAndDisplayQuestion) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  EXPECT_EQ(s->row(4), rowWith(20, "- - - - - - - - - - - - - -"));
  EXPECT_EQ(s->row(5), rowWith(20, " トリヴェン Ver.3.0"));
  EXPECT_EQ(s->row(6), rowWith(20, "                     '95/06"));
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion));
  EXPECT_EQ(s->cursorRow(), 9);
  EXPECT_EQ(s->cursorColumn(), 45);
  EXPECT_TRUE(s->cursorVisible());
  // Text in full-intensity white (bright white, 15) on black.
  EXPECT_EQ(s->foreground(9, 20), 15);
  EXPECT_EQ(s->background(9, 20), 0);
  EXPECT_EQ(s->background(24, 80), 0);
}

TEST_F(PtyTest, RefusedKeyRepeatsTheQuestionThenNIsTaken) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  s->type("x");
  s->settle();
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion));
  EXPECT_EQ(s->cursorColumn(), 45);
  s->type("\x1b[A");  // a cursor key is refused the same way
  s->settle();
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion));
  s->type("n");
  ASSERT_TRUE(s->waitForText(11, kLogQuestion));
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion + "n"));
  EXPECT_EQ(s->row(11), rowWith(20, kLogQuestion));
}

TEST_F(PtyTest, EveryRefusedKeyRingsTheBellOnce) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  s->type("nn");
  ASSERT_TRUE(s->waitForText(9, "競馬新聞の予想を入力しますか(Y/N)？"));
  s->type("nn");
  ASSERT_TRUE(s->waitForText(13, "出走頭数を入力して下さい(5〜18)? "));
  s->settle();
  const std::size_t shown = s->output().size();
  // Three characters without a Shift-JIS form, in one burst: three beeps.
  s->type("😀😀😀");
  s->settle();
  const std::string sent = s->output().substr(shown);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 3);
}

TEST_F(PtyTest, BreakShowsBreakAndHandsTheTerminalBack) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  s->type("\x03");
  EXPECT_EQ(s->waitExit(), 130);
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion + "*Break*"));
  // The shell's prompt goes on a fresh line below the last row in use.
  EXPECT_EQ(s->cursorRow(), 10);
  EXPECT_EQ(s->cursorColumn(), 1);
  expectRestored(*s);
}

TEST_F(PtyTest, SignalsFromOutsideHandTheTerminalBack) {
  struct Case {
    const char* name;
    int signal;
    int status;
    bool showsBreak;
    // The last bytes sent, for a signal that ends the program at once
    // (restored from the emergency path, then the default action); empty
    // where the program hands the terminal back as at its end.
    std::string outputEnd;
  };
  const Case cases[] = {
      {"SIGINT from outside is the break key", SIGINT, 130, true, ""},
      {"SIGTERM hands the terminal back", SIGTERM, 128 + SIGTERM, false, ""},
      {"a crash signal restores, then takes its default action", SIGSEGV, 128 + SIGSEGV, false,
       "\x1b[0m\x1b[?7h\x1b[?25h\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = start();
    ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
    s->signal(c.signal);
    EXPECT_EQ(s->waitExit(), c.status);
    if (c.showsBreak) {
      EXPECT_NE(s->row(9).find("*Break*"), std::string::npos);
    }
    if (c.outputEnd.empty()) {
      expectRestored(*s);
    } else {
      EXPECT_TRUE(sameModes(s->modes(), before));
      EXPECT_EQ(s->output().substr(s->output().size() - c.outputEnd.size()), c.outputEnd);
    }
  }
}

TEST_F(PtyTest, HangUpClosesTheLogAndEnds) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  s->type("ny");
  ASSERT_TRUE(s->waitForText(16, "何かキーを押してください。"));
  s->hangUp();
  EXPECT_EQ(s->waitExit(), 129);
  int logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ++logs;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Ver. 3.0"), std::string::npos);
  }
  EXPECT_EQ(logs, 1);
}

TEST_F(PtyTest, ResizeBelowTheSizeWaitsAndThrowsAwayBlindKeys) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  s->resize(20, 70);
  ASSERT_TRUE(s->waitForText(4, "70x20"));
  s->type("n");  // typed blind while too small: thrown away
  s->settle();
  EXPECT_EQ(s->row(9).find(kDisplayQuestion), std::string::npos);
  s->resize(24, 80);
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  s->settle();
  EXPECT_EQ(s->row(5), rowWith(20, " トリヴェン Ver.3.0"));
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion));
  s->type("n");
  ASSERT_TRUE(s->waitForText(11, kLogQuestion));
  s->type("\x03");
  EXPECT_EQ(s->waitExit(), 130);
  expectRestored(*s);
}

// The notice fits 40 columns and says, in Japanese and in English, the
// size needed and the size now.
TEST_F(PtyTest, SmallTerminalSaysWhatItNeeds) {
  for (const auto& [rows, columns] : {std::pair{20, 70}, std::pair{10, 40}}) {
    const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
    SCOPED_TRACE(now);
    auto s = start(rows, columns);
    ASSERT_TRUE(s->waitForText(4, now));
    EXPECT_EQ(s->row(1), rowWith(1, "端末が小さすぎます。", columns));
    EXPECT_EQ(s->row(2), rowWith(1, "80x24 以上が必要です（今は " + now + "）。", columns));
    EXPECT_EQ(s->row(3), rowWith(1, "Terminal too small:", columns));
    EXPECT_EQ(s->row(4), rowWith(1, "needs 80x24 or more (now " + now + ").", columns));
    for (int r = 5; r <= rows; ++r)
      EXPECT_EQ(s->row(r), std::string(static_cast<std::size_t>(columns), ' ')) << r;
    s->resize(24, 80);
    ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
    EXPECT_EQ(s->row(1), std::string(80, ' '));
    EXPECT_EQ(s->row(2), std::string(80, ' '));
  }
}

TEST_F(PtyTest, ResumeAfterStopTakesRawModeAgainAndRepaints) {
  auto s = start();
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  const termios raw = s->modes();
  EXPECT_FALSE(raw.c_lflag & ECHO);
  s->signal(SIGSTOP);
  s->settle(100);
  // Something else uses the terminal meanwhile.
  tcsetattr(STDIN_FILENO, TCSANOW, &before);  // harmless when the tests have no tty
  const std::size_t seen = s->output().size();
  termios cooked = before;
  s->signal(SIGCONT);
  ASSERT_TRUE(s->waitFor([&] { return s->output().find("\x1b[2J", seen) != std::string::npos; }));
  EXPECT_TRUE(sameModes(s->modes(), raw));
  (void)cooked;
  EXPECT_EQ(s->row(9), rowWith(20, kDisplayQuestion));
}

TEST_F(PtyTest, NoColourMeansDefaultColours) {
  auto s = start(24, 80, {"NO_COLOR=1"});
  ASSERT_TRUE(s->waitForText(9, kDisplayQuestion));
  EXPECT_EQ(s->foreground(9, 20), -1);
  EXPECT_EQ(s->background(9, 20), -1);
  // No colour codes at all.
  EXPECT_FALSE(std::regex_search(s->output(), std::regex("\x1b\\[[^m]*\\b(3|4|9|10)[0-7]m")));
}

// The race set-up up to the entry table: 8 runners at 府中, race 11, open
// class, 1700 to 2000 m on turf, good going.
void setUpRace(PtySession& s) {
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  s.type("nn");
  ASSERT_TRUE(s.waitFor([&] {
    return s.row(9).find("(Y/N)") != std::string::npos &&
           s.row(9).find(kDisplayQuestion) == std::string::npos;
  }));
  s.type("nn");
  for (const char* answer : {"8\r", "1\r", "11\r", "4\r", "3\r", "1\r", "1\r"}) {
    s.settle(100);
    s.type(answer);
  }
  ASSERT_TRUE(s.waitForText(3, "馬番", 8000));
}

TEST_F(PtyTest, EntryTableShowsItsGridAndBackground) {
  auto s = start();
  setUpRace(*s);
  if (HasFatalFailure()) return;
  s->settle();
  // The light-blue background everywhere (ANSI blue, 4), the grid and its
  // header in full-intensity yellow (bright yellow, 11).
  EXPECT_EQ(s->background(1, 1), 4);
  EXPECT_EQ(s->background(20, 40), 4);
  EXPECT_EQ(s->foreground(3, 9), 11);
  // The table's top line underlines the race header row from column 9;
  // "馬" at columns 8 and 9 straddles its start and is underlined whole.
  EXPECT_EQ(s->cell(2, 7).attrs.underline, 0u);
  EXPECT_EQ(s->cell(2, 8).attrs.underline, 1u);
  EXPECT_EQ(s->cell(2, 10).attrs.underline, 1u);
  EXPECT_EQ(s->cell(2, 40).attrs.underline, 1u);
  // Its bottom line underlines the last runner row (8 runners: row 11).
  EXPECT_EQ(s->cell(11, 40).attrs.underline, 1u);
  EXPECT_EQ(s->cell(12, 40).attrs.underline, 0u);
  // Vertical lines: the outline beside "馬番" moved to column 8; in the
  // runner rows it stands in the blank column 9, and x = 96 in column 13.
  EXPECT_EQ(s->cell(3, 8).chars[0], 0x23B9u);
  EXPECT_EQ(s->cell(5, 9).chars[0], 0x23B8u);
  EXPECT_EQ(s->cell(5, 13).chars[0], 0x23B8u);
  EXPECT_EQ(s->foreground(5, 13), 11);
  // A blank underlined cell has the grid's colour as its text colour.
  EXPECT_EQ(s->cell(4, 12).attrs.underline, 1u);
  EXPECT_EQ(s->foreground(4, 12), 11);
  // Row 5 is runner 2, its number right-aligned at columns 10 and 11.
  EXPECT_EQ(s->row(5).substr(0, 13), "        \u23B8 2");
  s->type("\x03");
  EXPECT_EQ(s->waitExit(), 130);
  expectRestored(*s);
}

int runShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PtyTest, ArgumentsAndAMissingTerminal) {
  const std::string bin = TRIVEN_BINARY;
  const auto out = dir / "out", err = dir / "err";
  const std::string redirect = " >" + out.string() + " 2>" + err.string();
  EXPECT_EQ(runShell(bin + " --help" + redirect), 0);
  EXPECT_NE(readAll(out).find("Usage: triven"), std::string::npos);
  EXPECT_EQ(readAll(err), "");
  EXPECT_EQ(runShell(bin + " --version" + redirect), 0);
  EXPECT_EQ(readAll(out), "triven 3.0.0\n");
  // --help lists the keys, NO_COLOR and the log.
  EXPECT_EQ(runShell(bin + " --help" + redirect), 0);
  for (const char* topic : {"Ctrl+C", "Ctrl+L", "Ctrl+U", "8 2 4 6", "NO_COLOR", "yymmddRZ.TXT"})
    EXPECT_NE(readAll(out).find(topic), std::string::npos) << topic;
  // A wrong argument: what was wrong, then the usage.
  EXPECT_EQ(runShell(bin + " --bogus" + redirect), 2);
  EXPECT_EQ(readAll(out), "");
  EXPECT_EQ(readAll(err).rfind("triven: unknown option '--bogus'\nUsage: triven", 0), 0u)
      << readAll(err);
  // An argument's control bytes never reach the terminal: they are shown as
  // \xNN, in the terminal's usage and the window's alike.
  EXPECT_EQ(runShell(bin + " \"$(printf '\\055\\033]2;owned\\007\\033[2J')\"" + redirect), 2);
  EXPECT_EQ(readAll(err).rfind("triven: unknown option '-\\x1B]2;owned\\x07\\x1B[2J'\n", 0), 0u)
      << readAll(err);
  EXPECT_EQ(runShell(bin + " --window \"$(printf '\\23331m')\"" + redirect), 2);
  EXPECT_EQ(readAll(err), "triven: unexpected argument '\\x9B31m' (see triven --help)\n");
  EXPECT_EQ(runShell(bin + " --help now" + redirect), 2);
  EXPECT_EQ(readAll(err).rfind("triven: unexpected argument 'now'\nUsage: triven", 0), 0u)
      << readAll(err);
  EXPECT_EQ(runShell(bin + " </dev/null" + redirect), 2);
  EXPECT_EQ(readAll(err), "triven: standard input and output must be a terminal\n");
}

}  // namespace

namespace {

// A whole race of 5 runners: set-up, every field, then the correction
// question on row 10.
void enterRace(PtySession& s) {
  ASSERT_TRUE(s.waitForText(9, kDisplayQuestion));
  std::string keys = "nnnn5\r1\r11\r4\r3\r1\r1\r";
  for (int i = 0; i < 5; ++i) keys += i % 2 ? "57" : "55";
  const std::string grades = "abc";
  for (int f = 0; f < 9; ++f)
    for (int i = 0; i < 5; ++i) keys += grades[static_cast<std::size_t>(i + f) % grades.size()];
  for (char k : keys) {
    s.type(std::string(1, k));
    s.settle(5);
  }
  ASSERT_TRUE(s.waitForText(10, "データ修正をしますか？(Y/N)", 8000));
}

// The darkened cells of the table: black background (or reverse video).
int darkCells(const PtySession& s, bool reverse) {
  int n = 0;
  for (int r = 4; r <= 8; ++r)
    for (int c = 9; c <= 78; ++c)
      n += reverse ? s.cell(r, c).attrs.reverse : s.background(r, c) == 0;
  return n;
}

TEST_F(PtyTest, WholeRaceWithTheDarkenedCellAndANormalEnd) {
  auto s = start();
  enterRace(*s);
  if (HasFatalFailure()) return;
  EXPECT_EQ(darkCells(*s, false), 0);
  s->type("y");
  ASSERT_TRUE(s->waitFor([&] { return darkCells(*s, false) > 0; }));
  s->settle();
  // One data cell of runner 1 is black under its text; nothing else is.
  const int dark = darkCells(*s, false);
  EXPECT_GE(dark, 4);
  EXPECT_LE(dark, 6);
  for (int c = 9; c <= 78; ++c)
    if (s->background(4, c) == 0) {
      EXPECT_EQ(s->background(5, c), 4) << c;
    }
  s->type("\x1b");
  ASSERT_TRUE(s->waitForText(10, "データ修正をしますか？(Y/N)"));
  s->settle();
  s->type("n");
  ASSERT_TRUE(s->waitForText(11, "他のレースを予想しますか？(Y/N)", 8000));
  s->type("n");
  EXPECT_EQ(s->waitExit(), 0);
  EXPECT_NE(s->row(11).find("終了しました"), std::string::npos);
  EXPECT_EQ(s->cursorRow(), 12);
  EXPECT_EQ(s->cursorColumn(), 1);
  expectRestored(*s);
}

TEST_F(PtyTest, WithoutColourTheDarkenedCellIsReversed) {
  auto s = start(24, 80, {"NO_COLOR=1"});
  enterRace(*s);
  if (HasFatalFailure()) return;
  EXPECT_EQ(darkCells(*s, true), 0);
  s->type("y");
  ASSERT_TRUE(s->waitFor([&] { return darkCells(*s, true) > 0; }));
  s->settle();
  EXPECT_GE(darkCells(*s, true), 4);
  EXPECT_EQ(s->background(4, 20), -1);
  s->type("\x03");
  EXPECT_EQ(s->waitExit(), 130);
  expectRestored(*s);
}

}  // namespace
