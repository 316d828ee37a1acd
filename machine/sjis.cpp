/*
 * Converts text between UTF-8 and Shift-JIS and finds characters by position in Shift-JIS text.
 * Each function walks the bytes one character at a time, as a character takes one or two. Going to
 * Shift-JIS, one bad character fails the whole text; coming back, it costs only a '?'.
 */
#include "machine/sjis.h"

#include <stdexcept>
#include <utility>

#include "machine/sjis_table.h"
#include "machine/utf8.h"

namespace sjis {

std::optional<std::string> fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [c, len] = utf8::decode(utf8.substr(i));
    if (len == 0) return std::nullopt;
    i += len;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    unsigned code = encodeCharacter(c);
    if (code == 0) return std::nullopt;
    // Must come before the split into bytes: kDropped is 0x10000, above 0xFF, and would be written
    // as two NUL bytes.
    if (code == kDropped) continue;
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

std::string toUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t len = isLeadByte(b) ? 2 : 1;
    // Only the lead byte is given up, and the next byte is read afresh: 0x81 0x20 becomes "? ".
    if (len == 2 &&
        (i + 1 >= text.size() || !isTrailByte(static_cast<unsigned char>(text[i + 1])))) {
      out += '?';
      ++i;
      continue;
    }
    unsigned code = len == 2 ? b << 8 | static_cast<unsigned char>(text[i + 1]) : b;
    if (code == 0x8160) {
      out += "\xE3\x80\x9C";  // the wave dash of the original texts, not CP932's full-width tilde
    } else if (char32_t c = decodeCode(code)) {
      utf8::append(out, c);
    } else {
      out += '?';
    }
    i += len;
  }
  return out;
}

std::string literal(std::string_view utf8) {
  auto s = fromUtf8(utf8);
  if (!s) throw std::logic_error("text has no Shift-JIS form: " + std::string(utf8));
  return *s;
}

std::string characters(std::string_view text, std::size_t first, std::size_t count) {
  std::string out;
  std::size_t pos = 1;
  for (std::size_t i = 0; i < text.size(); ++pos) {
    std::size_t len =
        (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (pos >= first && pos < first + count) out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

// Compares whole characters, so a trail byte never matches by itself: a backslash (0x5C) is not
// found in the character 0x83 0x5C. An empty `ch` gives 0.
std::size_t positionOf(std::string_view text, std::string_view ch) {
  std::size_t pos = 1;
  for (std::size_t i = 0; i < text.size(); ++pos) {
    std::size_t len =
        (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (text.substr(i, len) == ch) return pos;
    i += len;
  }
  return 0;
}

}  // namespace sjis
