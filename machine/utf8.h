// UTF-8, read and written in one place: the characters a front-end receives
// (a terminal's bytes, a window's text events), the texts it shows, and the
// program's literals all pass through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// The length of the sequence that starts with `lead`: 1 to 4, or 0 for a
// byte that cannot start one.
constexpr std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `b` continues a sequence.
constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The character at the start of a text, and the bytes it takes.
struct Decoded {
  char32_t character = 0;
  std::size_t length = 0;  // 0: no character starts the text
};

// The first character of `text`; length 0 for an empty text or a malformed,
// overlong, truncated or surrogate sequence, or one past U+10FFFF.
Decoded decode(std::string_view text);

// Appends the UTF-8 of `c` (at most U+10FFFF).
void append(std::string& out, char32_t c);

}  // namespace utf8
