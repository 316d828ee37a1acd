// What the checks read of a text screen beyond what the program uses: the
// colour the next write takes, every cell at once, and the scroll count (the
// program places all its text, so a scroll means something ran off the
// bottom row).
#pragma once

#include <array>
#include <cstdint>

#include "machine/text_screen.h"

struct TextScreenPeer {
  static int colour(const TextScreen& s) { return s.colour_; }
  // Row by row from (1, 1): a checker compares whole rows at once.
  static const std::array<Cell, kScreenRows * kScreenColumns>& cells(const TextScreen& s) {
    return s.cells_;
  }
  static std::uint64_t scrolls(const TextScreen& s) { return s.scrolls_; }
};
