/*
 * Checks the choice of character set, the EUC-JP arithmetic, the output of program text and the
 * reading of typed bytes. Tables of cases give expected values for chosen characters, and a loop
 * over the whole 94 by 94 grid shows that the two EUC-JP conversions undo each other. Several
 * cases hold input that must be refused, since an empty result is part of the contract.
 */
#include "terminal/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/sjis.h"

namespace {

// With low, splits a double-byte code into the two separate bytes that the conversions take.
unsigned char high(std::uint16_t code) { return static_cast<unsigned char>(code >> 8); }
unsigned char low(std::uint16_t code) { return static_cast<unsigned char>(code & 0xFF); }

TEST(Charset, FromTheLocaleOrItsName) {
  struct Case {
    bool installed;
    const char* codeset;  // nl_langinfo(CODESET) when installed
    const char* name;     // LC_ALL, LC_CTYPE or LANG
    std::optional<Charset> expected;
  };
  const Case cases[] = {
      {true, "UTF-8", "en_US.UTF-8", Charset::Utf8},
      {true, "ANSI_X3.4-1968", "C", Charset::Utf8},
      {true, "ANSI_X3.4-1968", "", Charset::Utf8},
      {true, "EUC-JP", "ja_JP.eucJP", Charset::EucJp},
      {true, "SHIFT_JIS", "ja_JP.SJIS", Charset::ShiftJis},
      {true, "CP932", "ja_JP.CP932", Charset::ShiftJis},
      {true, "ISO-8859-1", "en_US", std::nullopt},
      {true, "EUC-KR", "ko_KR.eucKR", std::nullopt},
      // Not installed here: the name tells, whatever the C library fell
      // back to.
      {false, "", "ja_JP.eucJP", Charset::EucJp},
      {false, "", "ja_JP.ujis", Charset::EucJp},
      {false, "", "ja_JP.EUC-JP@euro", Charset::EucJp},
      {false, "", "ja_JP.Shift_JIS", Charset::ShiftJis},
      {false, "", "ja_JP.sjis", Charset::ShiftJis},
      {false, "", "ja_JP.UTF-8", Charset::Utf8},
      {false, "", "ja_JP", Charset::EucJp},
      {false, "", "de_DE", Charset::Utf8},
      {false, "", "POSIX", Charset::Utf8},
      {false, "", "en_GB.ISO-8859-15", std::nullopt},
  };
  // The locale name labels a failure, since several cases share a codeset or have an empty one.
  for (const Case& c : cases)
    EXPECT_EQ(decideCharset(c.installed, c.codeset, c.name).charset, c.expected) << c.name;
  // The codeset is reported even when unusable: as the C library gave it if the locale is
  // installed, else cut from the locale's name after the dot.
  EXPECT_EQ(decideCharset(true, "ISO-8859-1", "en_US").codeset, "ISO-8859-1");
  EXPECT_EQ(decideCharset(false, "", "en_GB.ISO-8859-15").codeset, "ISO-8859-15");
}

TEST(Charset, EucJpByTheRowsOfJisX0208) {
  struct Case {
    const char* utf8;
    std::uint16_t sjis, euc;
  };
  // The first and last cells of odd and even rows, and both lead ranges.
  const Case cases[] = {
      {"　", 0x8140, 0xA1A1}, {"◇", 0x819E, 0xA1FE},  {"◆", 0x819F, 0xA2A1},
      {"◎", 0x819D, 0xA1FD},  {"あ", 0x82A0, 0xA4A2}, {"ー", 0x815B, 0xA1BC},
      {"〜", 0x8160, 0xA1C1}, {"馬", 0x946E, 0xC7CF}, {"亜", 0x889F, 0xB0A1},
      {"腕", 0x9872, 0xCFD3}, {"弌", 0x989F, 0xD0A1}, {"熙", 0xEAA4, 0xF4A6},
  };
  // Each character is tied to its Shift-JIS code first, so a wrong table entry shows apart from a
  // wrong conversion. ◇ and ◆ are neighbours across a row boundary: trail 0x9E is cell 94 of row
  // 1, and 0x9F is cell 1 of row 2.
  for (const Case& c : cases) {
    const auto sj = sjis::literal(c.utf8);
    // Has to stop the test on failure, because the next check reads both bytes.
    ASSERT_EQ(sj.size(), 2u) << c.utf8;
    EXPECT_EQ((static_cast<unsigned char>(sj[0]) << 8) | static_cast<unsigned char>(sj[1]), c.sjis)
        << c.utf8;
    EXPECT_EQ(eucFromShiftJis(high(c.sjis), low(c.sjis)), c.euc) << c.utf8;
    EXPECT_EQ(shiftJisFromEuc(high(c.euc), low(c.euc)), c.sjis) << c.utf8;
  }
  // Every cell of the 94 rows goes there and back.
  for (int row = 0xA1; row <= 0xFE; ++row)
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      const auto sj =
          shiftJisFromEuc(static_cast<unsigned char>(row), static_cast<unsigned char>(cell));
      // Stops before an empty result would be dereferenced below.
      ASSERT_TRUE(sj) << row << " " << cell;
      EXPECT_EQ(eucFromShiftJis(high(*sj), low(*sj)), (row << 8) | cell);
    }
  // Past row 94 (user-defined and vendor characters) there is no place.
  EXPECT_FALSE(eucFromShiftJis(0xF0, 0x40));
  EXPECT_FALSE(eucFromShiftJis(0xFA, 0x40));
  // Here the row is valid but the second byte lies one past cell 94.
  EXPECT_FALSE(shiftJisFromEuc(0xA1, 0xFF));
}

TEST(Charset, ProgramTextInEachSet) {
  // One half-width kana, one double-byte character and two ASCII characters, so the text passes
  // through each converting branch of the EUC-JP output.
  const std::string text = SJ("ｱ馬 x");
  std::string utf8, euc, sj;
  appendShiftJis(utf8, text, Charset::Utf8);
  appendShiftJis(euc, text, Charset::EucJp);
  appendShiftJis(sj, text, Charset::ShiftJis);
  EXPECT_EQ(utf8, "ｱ馬 x");
  EXPECT_EQ(euc, "\x8E\xB1\xC7\xCF x");
  EXPECT_EQ(sj, text);
  // A vendor character that EUC-JP lacks: the JIS mark for a missing one.
  std::string missing;
  // Exactly one mark is expected: the trail byte 0x40 is also "@" in ASCII and must not follow it
  // as a second character.
  appendShiftJis(missing, "\xFA\x40", Charset::EucJp);
  EXPECT_EQ(missing, "\xA2\xAE");
}

TEST(Charset, TypedCharactersAsUtf8) {
  struct Case {
    Charset charset;
    std::string bytes;
    std::string utf8;  // empty: no character
  };
  const Case cases[] = {
      {Charset::Utf8, "馬", "馬"},           {Charset::EucJp, "\xC7\xCF", "馬"},
      {Charset::EucJp, "\x8E\xB1", "ｱ"},     {Charset::EucJp, "\xA3\xB5", "５"},
      {Charset::EucJp, "\x8F\xB0\xA1", ""},  // JIS X 0212
      {Charset::EucJp, "\x8E\xE0", ""},      // no half-width kana
      {Charset::EucJp, "\xA9\xA1", ""},      // an empty row
      {Charset::ShiftJis, "\x94\x6E", "馬"}, {Charset::ShiftJis, "\xB1", "ｱ"},
      {Charset::ShiftJis, "\x82\x54", "５"}, {Charset::ShiftJis, "\x85\x40", ""},  // an empty cell
  };
  // Follows the order in which KeyDecoder reads a character: length from the lead, then each later
  // byte, then the whole. Refused characters pass the first two steps as well, so the last alone
  // turns them down. EUC-JP 0xA9A1 and Shift-JIS 0x8540 are the same empty cell, row 9 cell 1,
  // reached from either encoding.
  for (const Case& c : cases) {
    const auto lead = static_cast<unsigned char>(c.bytes[0]);
    EXPECT_EQ(typedLength(lead, c.charset), c.bytes.size()) << c.utf8;
    // Does nothing for a single-byte character such as the Shift-JIS kana 0xB1.
    for (std::size_t i = 1; i < c.bytes.size(); ++i)
      EXPECT_TRUE(continuesCharacter(static_cast<unsigned char>(c.bytes[i]), c.charset));
    EXPECT_EQ(typedAsUtf8(c.bytes, c.charset), c.utf8) << static_cast<int>(c.charset);
  }
  // Bytes that can start no character in their set must give 0, which KeyDecoder takes as a
  // one-byte key.
  EXPECT_EQ(typedLength(0x80, Charset::ShiftJis), 0u);
  EXPECT_EQ(typedLength(0xFF, Charset::EucJp), 0u);
  EXPECT_EQ(typedLength(0xC0, Charset::Utf8), 0u);
}

}  // namespace
