// Shift-JIS (CP932) text: the program's own encoding. Conversion to and from
// UTF-8 happens only at the edges (terminal, typed input, test read-back),
// through the program's own table (machine/sjis_table.h), the same on every
// platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sjis {

// True for the first byte of a double-byte character.
inline bool isLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// Half-width katakana and punctuation, one byte and one cell.
inline bool isHalfWidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }

// Converts UTF-8 to Shift-JIS; nothing when a character has no Shift-JIS form
// or the input is not valid UTF-8.
std::optional<std::string> fromUtf8(std::string_view utf8);

// Converts Shift-JIS to UTF-8. Bytes that do not form a character become '?'.
std::string toUtf8(std::string_view text);

// Shift-JIS of a literal written in UTF-8 in the source; throws
// std::logic_error when the literal has no Shift-JIS form.
std::string literal(std::string_view utf8);

// The characters from 1-based character position `first`, `count` of them.
std::string characters(std::string_view text, std::size_t first, std::size_t count);

// 1-based character position of `ch` (one character) in `text`, 0 when absent.
std::size_t positionOf(std::string_view text, std::string_view ch);

}  // namespace sjis

// A program text written in UTF-8, converted to Shift-JIS once.
#define SJ(utf8)                                                \
  ([]() -> const std::string& {                                 \
    static const std::string converted = ::sjis::literal(utf8); \
    return converted;                                           \
  }())
