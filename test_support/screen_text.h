// Expected screen rows for the tests, as UTF-8 text: every width is counted
// from the Shift-JIS code, as the screen counts it (one cell per byte).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "machine/sjis.h"
#include "machine/text_screen.h"

namespace screen_text {

// The cells a UTF-8 text fills: its Shift-JIS bytes.
inline int cellsOf(const std::string& utf8) {
  const auto sj = sjis::fromUtf8(utf8);
  if (!sj) {
    ADD_FAILURE() << "no Shift-JIS form: " << utf8;
    return 0;
  }
  return static_cast<int>(sj->size());
}

// The text padded with blanks to a whole row.
inline std::string pad(const std::string& utf8, int width = kScreenColumns) {
  const int cells = cellsOf(utf8);
  return utf8 + std::string(cells < width ? static_cast<std::size_t>(width - cells) : 0, ' ');
}

// A whole row from texts at given columns, left to right.
inline std::string rowOf(const std::vector<std::pair<int, std::string>>& pieces,
                         int width = kScreenColumns) {
  std::string text;
  int column = 1;
  for (const auto& [at, piece] : pieces) {
    text += std::string(static_cast<std::size_t>(at - column), ' ') + piece;
    column = at + cellsOf(piece);
  }
  return pad(text, width);
}

}  // namespace screen_text
