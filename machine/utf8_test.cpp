/*
 * Checks decoding against a table of valid and malformed sequences, then sends characters through
 * append and back through decode.
 */
#include "machine/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, DecodesOneCharacterAndRefusesWhatIsNoCharacter) {
  struct Case {
    std::string text;
    char32_t character;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", U'a', 1},
      {"\xC3\xA9x", U'é', 2},
      {"\xE9\xA6\xAC", U'馬', 3},
      {"\xEF\xBC\x95", U'５', 3},
      {"\xF0\x9F\x98\x80", U'😀', 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"", 0, 0},
      {"\x80", 0, 0},                  // a continuation alone
      {"\xC0\x80", 0, 0},              // overlong NUL
      {"\xE0\x80\xAF", 0, 0},          // overlong '/'
      {"\xED\xA0\x80", 0, 0},          // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},      // past U+10FFFF
      {"\xE9\xA6", 0, 0},              // cut short
      {"\xE9\x41\xAC", 0, 0},          // a byte that does not continue
      {"\xF8\x88\x80\x80\x80", 0, 0},  // no such lead byte
  };
  for (const Case& c : cases) {
    // Only the first character counts: the é followed by x gives length 2, not 3. A refused text
    // must also leave the character at 0.
    const utf8::Decoded d = utf8::decode(c.text);
    EXPECT_EQ(d.length, c.length) << c.text;
    EXPECT_EQ(d.character, c.character) << c.text;
  }
}

TEST(Utf8, AppendsWhatItDecodes) {
  // The values include both sides of the steps from one to two bytes and from two to three, and
  // the first and last of four bytes.
  for (char32_t c : {U'\0', U'a', U'\x7F', U'\x80', U'é', U'\x7FF', U'\x800', U'馬', U'\xFFFD',
                     U'\x10000', U'😀', U'\x10FFFF'}) {
    std::string text;
    utf8::append(text, c);
    const utf8::Decoded d = utf8::decode(text);
    EXPECT_EQ(d.character, c);
    EXPECT_EQ(d.length, text.size());
    // U+0000 is appended as one zero byte, so text[0] exists for it too.
    EXPECT_EQ(utf8::sequenceLength(static_cast<unsigned char>(text[0])), text.size());
  }
}
