#include "machine/typed_key.h"

#include "machine/sjis.h"

namespace keys {

std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Key fromTypedCharacter(std::string_view utf8) {
  if (utf8.empty() || utf8Length(static_cast<unsigned char>(utf8[0])) != utf8.size())
    return kUnconvertible;
  // Full-width ASCII (U+FF01 to U+FF5E), as a Japanese input method types
  // digits and letters, is the ASCII character: EF BC 81-BF, EF BD 80-9E.
  if (utf8.size() == 3 && static_cast<unsigned char>(utf8[0]) == 0xEF) {
    const auto second = static_cast<unsigned char>(utf8[1]);
    const auto third = static_cast<unsigned char>(utf8[2]);
    const unsigned code = 0xF000u | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
    if ((third & 0xC0) == 0x80 && code >= 0xFF01 && code <= 0xFF5E)
      return Key(1, static_cast<char>(code - 0xFEE0));
  }
  auto sj = sjis::fromUtf8(utf8);
  return sj && isPrintable(*sj) ? *sj : kUnconvertible;
}

}  // namespace keys
