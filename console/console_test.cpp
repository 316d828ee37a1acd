/*
 * Checks number forms, conversions and field templates as plain calls, then questions, line input
 * and blanking on the screen of a fixture. Keys are loaded into the scripted frontend before the
 * call under test, because a wait with no key left throws ScriptEnded. Two tests use that
 * exception to stop a question that is asking again and to look at the screen it left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/dialogue.h"
#include "console/field_template.h"
#include "console/number_form.h"
#include "console/values.h"
#include "machine/sjis.h"
#include "scripted/scripted_frontend.h"
#include "test_support/screen_fixture.h"
#include "test_support/sjis_count.h"

// A blank or minus sign comes first and a blank last. Up to seven digits are kept: 12345678 has
// eight, so it is rounded and takes the exponent form. 99999999 is not a float and becomes
// 100000000, hence 1E+08, while 99999992 is one and still shows 9.999999.
TEST(PlainNumber, FormsOfTheTable) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{5, " 5 "},
               {12, " 12 "},
               {12.5f, " 12.5 "},
               {0.5f, " .5 "},
               {0.05f, " .05 "},
               {-1, "-1 "},
               {0, " 0 "},
               {1234567, " 1234567 "},
               {12345678, " 1.234568E+07 "},
               {0.00000001f, " 1E-08 "},
               {10, " 10 "},
               {2.5f, " 2.5 "},
               {10000000, " 1E+07 "},
               {0.0000001f, " .0000001 "},
               {-0.25f, "-.25 "},
               {9999999.f, " 9999999 "},
               {99999999.f, " 1E+08 "},
               {99999992.f, " 9.999999E+07 "},
               {1.1f, " 1.1 "}};
  for (const Case& c : cases) EXPECT_EQ(plainNumber(c.value), c.text) << c.value;
}

// A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
TEST(Values, RoundToWholeGoesHalfToEven) {
  EXPECT_EQ(roundToWhole(0.4), 0);
  EXPECT_EQ(roundToWhole(0.5), 0);
  EXPECT_EQ(roundToWhole(1.5), 2);
  EXPECT_EQ(roundToWhole(2.5), 2);
  EXPECT_EQ(roundToWhole(3.5), 4);
  EXPECT_EQ(roundToWhole(-1.5), -2);
  EXPECT_EQ(roundToWhole(9.5), 10);
  EXPECT_EQ(roundToWhole(10.5), 10);
}

// Reading stops at the first character that cannot continue the number, so 1.2.3 gives 1.2 and an
// unfinished exponent as in 4E+ is ignored. D serves as E, no number gives 0, and overflow gives
// infinity.
TEST(Values, NumericValueReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"", 0},       {"abc", 0},      {"  12", 12}, {"5.5", 5.5f},
               {"-3", -3},    {"+.5x", .5f},   {"1E2", 100}, {"1d2", 100},
               {"2D-1", .2f}, {"7,8", 7},      {"3e", 3},    {"4E+", 4},
               {".", 0},      {"1.2.3", 1.2f}, {"x5", 0},    {"1E99", HUGE_VALF}};
  for (const Case& c : cases) EXPECT_EQ(numericValue(c.text), c.value) << c.text;
  // Stricter than numericValue: blanks around the number and an empty line pass, but anything left
  // over after the number does not.
  EXPECT_TRUE(isSingleNumber(" 12 "));
  EXPECT_TRUE(isSingleNumber(""));
  EXPECT_FALSE(isSingleNumber("abc"));
  EXPECT_FALSE(isSingleNumber("1 2"));
  EXPECT_FALSE(isSingleNumber("7,8"));
}

// Letters must be told from trail bytes: taken byte by byte, 0x83 0x61 would become 0x83 0x41,
// another character.
TEST(Values, UpperCaseLeavesDoubleByteCharacters) {
  EXPECT_EQ(upperCase("abZ1"), "ABZ1");
  // The trail byte of 血 (0x8C 0x8C) and of ｱ must not change.
  EXPECT_EQ(upperCase(SJ("a血b")), SJ("A血B"));
  EXPECT_EQ(upperCase("\x83\x61"), "\x83\x61");  // ア: trail byte is 'a'
}

// Halves go away from zero here, unlike in roundToWhole: 2.5 gives 3. A number too wide for its
// field is printed whole after a %, and the minus sign takes a place, so -12 overflows two places.
TEST(FieldTemplate, NumberAndTextFields) {
  EXPECT_EQ(formatFields("##", {5.0f}), " 5");
  EXPECT_EQ(formatFields("##", {18.0f}), "18");
  EXPECT_EQ(formatFields("##", {2.5f}), " 3");
  EXPECT_EQ(formatFields("##", {-2.5f}), "-3");
  EXPECT_EQ(formatFields("##", {-12.0f}), "%-12");
  EXPECT_EQ(formatFields("##", {123.0f}), "%123");
  EXPECT_EQ(formatFields("&&", {SJ("◎")}), SJ("◎"));
  EXPECT_EQ(formatFields("&  &", {SJ("逃げ")}), SJ("逃げ"));
  EXPECT_EQ(formatFields("&   &", {SJ("5割上")}), SJ("5割上"));
  EXPECT_EQ(formatFields("&   &", {SJ("逃げ")}), SJ("逃げ") + " ");
  EXPECT_EQ(formatFields("&&", {std::string()}), "  ");
  // The field is four bytes wide and the text five (1 + 2 + 2). The last character would be cut in
  // half, so it is dropped and a blank fills its place.
  EXPECT_EQ(formatFields("&  &", {SJ("5割上")}), SJ("5割") + " ");
  EXPECT_EQ(formatFields("##       &&", {3.0f, SJ("○")}), " 3       " + SJ("○"));
  EXPECT_EQ(formatFields("##       &&", {12.0f, std::string()}), "12         ");
  EXPECT_EQ(formatFields("@", {SJ("全部のテキスト")}), SJ("全部のテキスト"));
}

TEST(Sjis, WaveDashAndLabels) {
  EXPECT_EQ(SJ("〜"), "\x81\x60");
  EXPECT_EQ(sjis::toUtf8("\x81\x60"), "〜");
  EXPECT_EQ(sjis::toUtf8(SJ("↑／→＼↓◎○▲△…ｺｰｽ")), "↑／→＼↓◎○▲△…ｺｰｽ");
  // Counts characters, not bytes: two digits and four double-byte characters make 6, in 10 bytes.
  EXPECT_EQ(sjisCharacterCount(SJ("5割上4割上")), 6u);
  // Positions count from 1: characters 3 and 4 are taken here, and the lower-case a below is the
  // tenth, the capital A at 5 not matching.
  EXPECT_EQ(sjis::characters(SJ("逃げ先行差し"), 3, 2), SJ("先行"));
  EXPECT_EQ(sjis::positionOf("BCDEAbcdea", "a"), 10u);
  EXPECT_FALSE(sjis::fromUtf8("😀"));
}

using DialogueTest = ScreenFixture;

// The dashes show how far the blanking reaches: 19 stay on the left, columns 20 to 59 are cleared,
// and 20 stay on the right. The prompt is 25 cells wide, which puts the cursor at column 45.
TEST_F(DialogueTest, YesNoShowsARefusedKeyThenAsksAgain) {
  console.placeCursor(9, 1);
  console.printText(std::string(79, '-'));
  frontend.type("x");
  EXPECT_THROW(askYesNo(console, 9, 20, SJ("液晶で表示しますか？(Y/N)")), ScriptEnded);
  // The x was shown, then the 40 cells blanked and the prompt written again.
  EXPECT_EQ(row(9), pad("-------------------液晶で表示しますか？(Y/N)" + std::string(15, ' ') +
                        std::string(20, '-')));
  EXPECT_EQ(screen().cursorColumn(), 45);
  frontend.type("n");
  EXPECT_EQ(askYesNo(console, 9, 20, SJ("液晶で表示しますか？(Y/N)")), "n");
  EXPECT_EQ(row(9), pad("-------------------液晶で表示しますか？(Y/N)n" + std::string(14, ' ') +
                        std::string(20, '-')));
  EXPECT_EQ(frontend.beeps(), 0u);
}

// The first four answers are refused by the range check, which asks again on the same row; only
// 7,8 is refused by the line input and moves the question down. The accepted answer comes back as
// typed text, and both bounds are allowed.
TEST_F(DialogueTest, InRangeRefusesOutsideValuesAndCommas) {
  frontend.line("4").line("19").line("abc").line("").line("7,8").line("5.5");
  std::string answer =
      askInRange(console, 13, 10, "", SJ("出走頭数を入力して下さい(5〜18)"), 5, 18);
  EXPECT_EQ(answer, "5.5");
  // 7,8 is refused by the line input, which asks again below its refusal.
  EXPECT_EQ(row(13), pad("         出走頭数を入力して下さい(5〜18)? 7,8"));
  EXPECT_EQ(row(14), pad("再入力してください"));
  EXPECT_EQ(row(15), pad("出走頭数を入力して下さい(5〜18)? 5.5"));
  EXPECT_EQ(screen().cursorRow(), 16);
  for (const char* ok : {"5", "18"}) {
    frontend.line(ok);
    EXPECT_EQ(askInRange(console, 13, 10, "", "?", 5, 18), ok);
  }
}

// abc is refused by the line input, so 0 is typed on row 11. The range check then refuses 0 and
// starts again on row 9, leaving rows 10 and 11 as they were.
TEST_F(DialogueTest, NumberInRangeRefusesTextByLineInput) {
  frontend.line("abc").line("0").line("12");
  EXPECT_EQ(askNumberInRange(console, 9, 10, SJ("レース番号を入力して下さい(1〜12)"), 1, 12),
            12.0f);
  EXPECT_EQ(row(9), pad("         レース番号を入力して下さい(1〜12)? 12"));
  EXPECT_EQ(row(10), pad("再入力してください"));
  EXPECT_EQ(row(11), pad("レース番号を入力して下さい(1〜12)? 0"));
}

// After the first refusal the question moves to row 24. The second leaves the cursor on row 25, so
// rows 23 and 24 are blanked and used again.
TEST_F(DialogueTest, RefusalNeverGoesBelowRow24) {
  frontend.line("1,2").line("3,4").line("5");
  console.placeCursor(22, 1);
  EXPECT_EQ(console.readLine("Q"), "5");
  EXPECT_EQ(row(22), pad("Q? 1,2"));
  EXPECT_EQ(row(23), pad("再入力してください"));
  EXPECT_EQ(row(24), pad("Q? 5"));
  EXPECT_EQ(row(25), pad(""));
}

// Backspace and Delete both take back the last character: first x, then あ with both its bytes.
TEST_F(DialogueTest, LineEditingTakesBackWholeCharacters) {
  frontend.type("1あx")
      .key(keys::kBackspace)
      .key(keys::kDelete)
      .type("2😀")
      .key(keys::kOther)
      .line("");
  console.placeCursor(5, 1);
  EXPECT_EQ(console.readLine("Q"), "12");
  EXPECT_EQ(row(5), pad("Q? 12"));
  EXPECT_EQ(frontend.beeps(), 1u);
}

TEST_F(DialogueTest, LineEditorErasesTheLineOrItsLastWord) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // UTF-8 texts and the two keys, in order
    std::string line;
  };
  const std::string U = keys::kEraseLine;
  const std::string W = keys::kEraseWord;
  const Case cases[] = {
      {"the last word", {"12 34", W}, "12 "},
      {"blanks, then the word before them", {"12 34  ", W}, "12 "},
      {"double-byte characters", {"あい う", W, "え"}, "あい え"},
      {"word by word to the start", {"1 2", W, W, W, "7"}, "7"},
      {"the whole line", {"12 34", U, "5"}, "5"},
      {"on an empty line nothing", {U, W, "6"}, "6"},
  };
  for (const Case& c : cases) {
    // A fresh frontend and machine for each case keep the screen and the beep count from carrying
    // over.
    ScriptedFrontend script;
    Machine m(script);
    Console con(m);
    for (const std::string& t : c.typed) {
      if (t == U || t == W)
        script.key(t);
      else
        script.type(t);
    }
    script.key(keys::kReturn);
    con.placeCursor(5, 1);
    EXPECT_EQ(con.readLine("Q"), sjis::literal(c.line)) << c.name;
    // What was taken back is blank again.
    EXPECT_EQ(m.screen().rowText(5), pad("Q? " + c.line)) << c.name;
    EXPECT_EQ(script.beeps(), 0u) << c.name;
  }
}

// The full-width X is refused like a plain one and the next key answers; both the echo and the
// returned text are ASCII.
TEST_F(DialogueTest, FullWidthDigitsAndLettersAreTheirAsciiKeys) {
  frontend.type("Ｘｎ").line("１８");
  EXPECT_EQ(askYesNo(console, 9, 20, "Q"), "n");
  EXPECT_EQ(row(9), pad(std::string(19, ' ') + "Qn"));
  EXPECT_EQ(askInRange(console, 13, 10, "", "R", 5, 18), "18");
}

// A refused line leaves nothing behind: a line ends at column 78, where the
// question's blanking (69 cells from column 10) ends.
TEST_F(DialogueTest, ARefusedLongLineLeavesNothingBehind) {
  const std::string prompt = SJ("出走頭数を入力して下さい(5〜18)");
  frontend.line(std::string(50, '1'));
  // The 36 digits that fit make a number far above 18, so the range check refuses it and asks
  // again until the keys run out. It writes no message, so row 14 stays blank.
  EXPECT_THROW(askInRange(console, 13, 10, "", prompt, 5, 18), ScriptEnded);
  // The prompt fills columns 10 to 42; 36 digits fit, 14 beeped.
  EXPECT_EQ(frontend.beeps(), 14u);
  EXPECT_EQ(row(13), pad("         出走頭数を入力して下さい(5〜18)? "));
  EXPECT_EQ(row(14), pad(""));
}

// Rows are filled first so that blanking too little, or touching row 8, would show. The final
// cursor positions are checked too: the first call ends at row 20, column 80, the second on the
// row below the prompt.
TEST_F(DialogueTest, BlankingOperations) {
  for (int r = 1; r <= 25; ++r) {
    console.placeCursor(r, 1);
    console.printText(std::string(79, 'x'));
  }
  clearDialogueArea(console);
  EXPECT_EQ(row(8), pad(std::string(79, 'x')));
  for (int r = 9; r <= 20; ++r) EXPECT_EQ(row(r), pad("")) << r;
  EXPECT_EQ(screen().cursorRow(), 20);
  EXPECT_EQ(screen().cursorColumn(), 80);
  blankPromptRow(console, 23);
  EXPECT_EQ(row(23), pad(""));
  EXPECT_EQ(screen().cursorRow(), 24);
}

// Six cells are left from column 75, so gh wraps; on the last row that scrolls the screen and the
// first part moves up to row 24. A double-byte character does not fit in the single cell at column
// 80 and goes whole to the next row.
TEST_F(DialogueTest, PrintingWrapsAndScrolls) {
  console.placeCursor(25, 75);
  console.printText("abcdefgh");
  EXPECT_EQ(row(24), pad(std::string(74, ' ') + "abcdef"));
  EXPECT_EQ(row(25), pad("gh"));
  console.placeCursor(1, 80);
  console.printText(SJ("あ"));
  EXPECT_EQ(row(2), pad("あ"));
}
