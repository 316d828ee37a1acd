/*
 * Checks three pieces of key handling: what meaningOf makes of a key kind and its UTF-8 text,
 * which kind controlKind gives for a Ctrl letter, and how WaysOut ranks and hands out requests to
 * leave. The first is driven by a table, the others by direct calls. Each WaysOut sequence starts
 * from a fresh object, because what was raised on one stays with it.
 */
#include "machine/key_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/sjis.h"

namespace {

TEST(KeyTable, SaysWhatEachKindOfKeyDoes) {
  struct Case {
    KeyKind kind;
    const char* utf8;
    KeyUse use;
    KeyOrWayOut key;
  };
  // The text counts for Character alone here, and must be one character that converts: the
  // full-width ５ becomes the single byte 5, while an emoji, an empty text and the two letters of
  // "ab" give kUnconvertible. Redraw and Screenshot come with an empty key.
  const std::vector<Case> cases = {
      {KeyKind::Character, "a", KeyUse::Program, "a"},
      {KeyKind::Character, "馬", KeyUse::Program, SJ("馬")},
      {KeyKind::Character, "５", KeyUse::Program, "5"},
      {KeyKind::Character, "😀", KeyUse::Program, keys::kUnconvertible},
      {KeyKind::Character, "", KeyUse::Program, keys::kUnconvertible},
      {KeyKind::Character, "ab", KeyUse::Program, keys::kUnconvertible},
      {KeyKind::Return, "", KeyUse::Program, keys::kReturn},
      {KeyKind::Escape, "", KeyUse::Program, keys::kEscape},
      {KeyKind::Backspace, "", KeyUse::Program, keys::kBackspace},
      {KeyKind::Delete, "", KeyUse::Program, keys::kDelete},
      {KeyKind::CtrlC, "", KeyUse::Program, WayOut::Break},
      {KeyKind::CtrlU, "", KeyUse::Program, keys::kEraseLine},
      {KeyKind::CtrlW, "", KeyUse::Program, keys::kEraseWord},
      {KeyKind::Resume, "", KeyUse::Program, WayOut::EndRequested},
      {KeyKind::Other, "", KeyUse::Program, keys::kOther},
      // A kind that is not one of the table's (a page out of step) is some key.
      {static_cast<KeyKind>(99), "", KeyUse::Program, keys::kOther},
      {KeyKind::CtrlL, "", KeyUse::Redraw, {}},
      {KeyKind::F12, "", KeyUse::Screenshot, {}},
  };
  for (const Case& c : cases) {
    const KeyMeaning m = meaningOf(c.kind, c.utf8);
    // The kind and the text are printed with a mismatch, since the loop goes on after one and the
    // line number is the same for all cases.
    EXPECT_EQ(m.use, c.use) << static_cast<int>(c.kind) << " " << c.utf8;
    EXPECT_EQ(m.key, c.key) << static_cast<int>(c.kind) << " " << c.utf8;
  }
}

TEST(KeyTable, NamesTheCtrlLettersItKnows) {
  EXPECT_EQ(controlKind('c'), KeyKind::CtrlC);
  EXPECT_EQ(controlKind('C'), KeyKind::CtrlC);
  EXPECT_EQ(controlKind('u'), KeyKind::CtrlU);
  EXPECT_EQ(controlKind('w'), KeyKind::CtrlW);
  EXPECT_EQ(controlKind('L'), KeyKind::CtrlL);
  // Letters without a kind of their own give Other, in either case of the letter.
  for (char letter : {'a', 'd', 'i', 'z', 'Z'}) EXPECT_EQ(controlKind(letter), KeyKind::Other);
}

TEST(KeyTable, WaysOutGoInTheirOrderAndOnlyTheBreakIsTakenOnce) {
  WaysOut none;
  EXPECT_FALSE(none.pending());
  EXPECT_EQ(none.take(), std::nullopt);

  // Raised in the reverse of the order expected back, so that the result shows rank and not order
  // of arrival. The second take() shows that a hang-up stays pending.
  WaysOut all;
  all.breakOff();
  all.askEnd();
  all.hangUp();
  EXPECT_EQ(all.take(), WayOut::HangUp);
  EXPECT_EQ(all.take(), WayOut::HangUp);

  WaysOut endAndBreak;
  endAndBreak.breakOff();
  endAndBreak.askEnd();
  EXPECT_EQ(endAndBreak.take(), WayOut::EndRequested);
  EXPECT_EQ(endAndBreak.take(), WayOut::EndRequested);

  WaysOut breakOnly;
  breakOnly.breakOff();
  EXPECT_TRUE(breakOnly.pending());
  EXPECT_EQ(breakOnly.take(), WayOut::Break);
  EXPECT_FALSE(breakOnly.pending());
  EXPECT_EQ(breakOnly.take(), std::nullopt);
}

}  // namespace
