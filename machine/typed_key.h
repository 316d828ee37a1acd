// Typed characters as keys: the one place where a character that a front-end
// receives (UTF-8, from a terminal's bytes or a window's text event) becomes
// the Shift-JIS key the program reads.
#pragma once

#include <cstddef>
#include <string_view>

#include "machine/key.h"

namespace keys {

// The key of one typed character, given as its UTF-8: the Shift-JIS character
// when it has a printable one, kUnconvertible otherwise (also for anything
// that is not exactly one valid character). Full-width ASCII (５, ａ, Ｙ) is
// the ASCII character, so that an input method left on types answers too.
Key fromTypedCharacter(std::string_view utf8);

}  // namespace keys
