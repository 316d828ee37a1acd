// Sets of bits kept in 64-bit words, bit i in word i / 64, searched a word
// at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

// The first bit set from bit `from` up to (not including) `to`, or `to`.
inline int firstSetBit(const std::uint64_t* bits, int from, int to) {
  for (int i = from; i < to; i = (i | 63) + 1) {
    if (const std::uint64_t w = bits[i >> 6] >> (i & 63); w != 0)
      return std::min(i + std::countr_zero(w), to);
  }
  return to;
}
