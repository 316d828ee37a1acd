// Counts the heap allocations of this program (the benchmark replaces the
// global operator new).
#pragma once

#include <cstddef>

namespace allocation_count {
std::size_t allocations();
std::size_t bytes();
}  // namespace allocation_count
