// The program's own Shift-JIS table against the C library's CP932
// conversion: every code the screen can hold, every character a key or a
// literal can bring, and the malformed UTF-8 that must be refused.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/sjis_case.h"
#include "machine/sjis.h"

namespace {

std::string utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

// Every one-byte text and every pair of bytes: characters, '?' for what is
// none, a lead byte before a byte that cannot follow it.
TEST(SjisConversion, EveryCodeShowsAsTheCLibraryShowsIt) {
  int differing = 0;
  for (unsigned a = 0; a < 0x100; ++a) {
    const std::string one(1, static_cast<char>(a));
    if (sjis::toUtf8(one) != iconvToUtf8(one) && ++differing < 10) ADD_FAILURE() << std::hex << a;
    for (unsigned b = 0; b < 0x100; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      if (sjis::toUtf8(two) != iconvToUtf8(two) && ++differing < 10)
        ADD_FAILURE() << std::hex << a << ' ' << b << ": " << sjis::toUtf8(two) << " against "
                      << iconvToUtf8(two);
    }
  }
  EXPECT_EQ(differing, 0);
}

// Every character from U+0000 to U+10FFFF: its Shift-JIS bytes, or none.
TEST(SjisConversion, EveryCharacterConvertsAsTheCLibraryConvertsIt) {
  int differing = 0, converted = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string u = utf8Of(c);
    const auto mine = sjis::fromUtf8(u);
    converted += mine.has_value();
    if (mine != iconvFromUtf8(u) && ++differing < 10)
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(differing, 0);
  // ASCII, the half-width kana and the two-byte characters of CP932.
  EXPECT_GT(converted, 9000);
}

TEST(SjisConversion, MalformedUtf8IsRefusedAsTheCLibraryRefusesIt) {
  const char* cases[] = {
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong
      "\xE0\x80\xAF",      // overlong '/'
      "\xF0\x80\x80\xAF",  // overlong '/'
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "\x80",      // a lone continuation byte
      "\xE3\x81",  // cut short
      "a\xE3\x81\x82\xFF",
      "\xE3\x81\x82\xE3",
  };
  for (const char* c : cases) {
    EXPECT_EQ(sjis::fromUtf8(c), std::nullopt) << c;
    EXPECT_EQ(iconvFromUtf8(c), std::nullopt) << c;
  }
}

// The characters whose form is a choice: both tildes are 0x8160, which shows
// as the wave dash of the original texts; the yen sign and overline are the
// ASCII bytes that JIS X 0201 draws as them; NEC and IBM duplicates take the
// C library's pick.
TEST(SjisConversion, CharactersWithMoreThanOneFormTakeTheOneOfCp932) {
  const struct {
    const char* utf8;
    const char* sjis;
    const char* shown;
  } cases[] = {
      {"〜", "\x81\x60", "〜"}, {"～", "\x81\x60", "〜"}, {"¥", "\\", "\\"},
      {"‾", "~", "~"},          {"−", "\x81\x7C", "－"},  {"∥", "\x81\x61", "∥"},
      {"¬", "\x81\xCA", "￢"},  {"∵", "\x81\xE6", "∵"},   {"ⅰ", "\xFA\x40", "ⅰ"},
      {"髙", "\xFB\xFC", "髙"}, {"①", "\x87\x40", "①"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sjis::fromUtf8(c.utf8), std::string(c.sjis)) << c.utf8;
    EXPECT_EQ(sjis::toUtf8(c.sjis), c.shown) << c.utf8;
  }
}
