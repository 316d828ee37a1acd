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
  std::uint64_t differ = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t u;
    std::uint64_t v;
    __builtin_memcpy(&u, x + i, 8);
    __builtin_memcpy(&v, y + i, 8);
    differ |= u ^ v;
  }
  for (; i < n; ++i) differ |= static_cast<std::uint64_t>(x[i] ^ y[i]);
  return differ == 0;
}

// Whether the 8 bytes at x and y differ.
TRIVEN_PLAIN_COMPARE inline bool wordsDiffer(const std::uint8_t* x, const std::uint8_t* y) {
  std::uint64_t u;
  std::uint64_t v;
  __builtin_memcpy(&u, x, 8);
  __builtin_memcpy(&v, y, 8);
  return u != v;
}

// Where the n bytes at a and b differ: the first and the last byte that
// does; false when none does.
TRIVEN_PLAIN_COMPARE inline bool differingBytes(const void* a, const void* b, std::size_t n,
                                                std::size_t& first, std::size_t& last) {
  const auto* x = static_cast<const std::uint8_t*>(a);
  const auto* y = static_cast<const std::uint8_t*>(b);
  std::size_t i = 0;
  while (i + 8 <= n && !wordsDiffer(x + i, y + i)) i += 8;
  while (i < n && x[i] == y[i]) ++i;
  if (i == n) return false;
  first = i;
  std::size_t end = n;  // bytes from end on are the same
  while (end >= i + 8 && !wordsDiffer(x + end - 8, y + end - 8)) end -= 8;
  while (x[end - 1] == y[end - 1]) --end;
  last = end - 1;
  return true;
}

// Whether each of the n values from p is v (of 1, 2 or 4 bytes).
template <typename T>
TRIVEN_PLAIN_COMPARE inline bool allAre(const T* p, std::size_t n, T v) {
  static_assert(8 % sizeof(T) == 0, "whole values in a word");
  T pattern[8 / sizeof(T)];
  for (T& t : pattern) t = v;
  std::uint64_t word;
  __builtin_memcpy(&word, pattern, 8);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
  const std::size_t size = n * sizeof(T);
  std::uint64_t differ = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t u;
    __builtin_memcpy(&u, bytes + i, 8);
    differ |= u ^ word;
  }
  for (; i < size; i += sizeof(T)) {
    T t;
    __builtin_memcpy(&t, bytes + i, sizeof(T));
    differ |= t != v;
  }
  return differ == 0;
}
