// The characters of a Shift-JIS text, counted as the screen counts them (a
// double-byte character once), for the checks of what was typed.
#pragma once

#include <cstddef>
#include <string_view>

#include "machine/sjis.h"

inline std::size_t sjisCharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n)
    i += (sjis::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  return n;
}
