// The program's own Shift-JIS (CP932) table, made at build time by
// tools/sjis_table_generator from the C library's CP932 conversion, so that
// every platform converts alike (the browser's C library has no CP932).
#pragma once

#include <cstddef>
#include <cstdint>

namespace sjis {

// The character (a code point of the BMP) of a one-byte code 0x80-0xFF or a
// two-byte code lead << 8 | trail; 0 when the code has none. Below 0x80 a
// byte is its own character and is not looked up here.
char32_t decodeCode(unsigned code);

// The code of a character from U+0080 on: one byte below 0x100, lead << 8 |
// trail above; 0 when it has no Shift-JIS form; kDropped for the characters
// that convert to nothing (the language tags U+E0000-U+E007F).
inline constexpr unsigned kDropped = 0x10000;
unsigned encodeCharacter(char32_t c);

namespace table {
inline constexpr int kLeadCount = 60;    // 0x81-0x9F, then 0xE0-0xFC
inline constexpr int kTrailCount = 188;  // 0x40-0x7E, then 0x80-0xFC
// The characters of the codes 0x80-0xFF.
extern const std::uint16_t kOneByte[128];
// The characters of the two-byte codes, lead by lead, in trail order: their
// high bytes, then their low bytes, kept apart because the page's program
// is sent compressed, and the two halves compress far better apart.
extern const std::uint8_t kTwoByteHigh[kLeadCount * kTrailCount];
extern const std::uint8_t kTwoByteLow[kLeadCount * kTrailCount];
// Character, code pairs (ascending by character) where the encoding differs
// from the lowest code that decodes to the character: one of several codes,
// a character that only encodes (¥ as 0x5C), or none (code 0).
extern const std::uint16_t kEncodingExceptions[];
extern const std::size_t kEncodingExceptionCount;
// First, last pairs of the ranges of characters that convert to nothing.
extern const char32_t kDropped[];
extern const std::size_t kDroppedRangeCount;
}  // namespace table

}  // namespace sjis
