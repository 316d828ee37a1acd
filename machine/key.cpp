/*
 * Tells whether a key's bytes form one character: a printable ASCII or half-width kana byte, or a
 * lead and trail byte pair.
 */
#include "machine/key.h"

#include "machine/sjis.h"

namespace keys {

bool isPrintable(std::string_view key) {
  if (key.size() == 1) {
    auto b = static_cast<unsigned char>(key[0]);
    return (b >= 0x20 && b < 0x7F) || sjis::isHalfWidthKana(b);
  }
  return key.size() == 2 && sjis::isLeadByte(static_cast<unsigned char>(key[0])) &&
         sjis::isTrailByte(static_cast<unsigned char>(key[1]));
}

}  // namespace keys
