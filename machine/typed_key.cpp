#include "machine/typed_key.h"

#include "machine/sjis.h"
#include "machine/utf8.h"

namespace keys {

Key fromTypedCharacter(std::string_view utf8) {
  const utf8::Decoded typed = utf8::decode(utf8);
  if (typed.length == 0 || typed.length != utf8.size()) return kUnconvertible;
  // Full-width ASCII (U+FF01 to U+FF5E), as a Japanese input method types
  // digits and letters, is the ASCII character.
  if (typed.character >= 0xFF01 && typed.character <= 0xFF5E)
    return Key(1, static_cast<char>(typed.character - 0xFEE0));
  auto sj = sjis::fromUtf8(utf8);
  return sj && isPrintable(*sj) ? *sj : kUnconvertible;
}

}  // namespace keys
