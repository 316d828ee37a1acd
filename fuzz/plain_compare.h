// Comparisons of plain memory for the cases' checks, made without the
// sanitizers' check of every access (and so in wide words): the cases compare
// whole rows, cells and pictures at every step, where memcmp's interceptors or
// a checked loop cost more than the comparing. Only for memory the case
// holds whole (arrays, pictures, buffers of its own).
#pragma once

#include <cstddef>
#include <cstdint>

#define TRIVEN_PLAIN_COMPARE __attribute__((no_sanitize("address", "undefined")))

// Whether the n bytes at a and b are the same.
TRIVEN_PLAIN_COMPARE inline bool sameBytes(const void* a, const void* b, std::size_t n) {
  const auto* x = static_cast<const std::uint8_t*>(a);
  const auto* y = static_cast<const std::uint8_t*>(b);
  std::uint8_t differ = 0;
  for (std::size_t i = 0; i < n; ++i) differ |= static_cast<std::uint8_t>(x[i] ^ y[i]);
  return differ == 0;
}

// Whether each of the n values from p is v.
template <typename T>
TRIVEN_PLAIN_COMPARE inline bool allAre(const T* p, std::size_t n, T v) {
  bool differ = false;
  for (std::size_t i = 0; i < n; ++i) differ |= p[i] != v;
  return !differ;
}
