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
  auto sj = sjis::fromUtf8(utf8);
  return sj && isPrintable(*sj) ? *sj : kUnconvertible;
}

}  // namespace keys
