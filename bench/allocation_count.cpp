/*
 * Replaces the global operator new and delete with versions over malloc and free, and keeps
 * running totals of calls and requested bytes; deletes do not lower them, so a caller measures a
 * stretch of code by the difference of two readings.
 */
#include "bench/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t allocationCount = 0;
std::size_t allocatedBytes = 0;

void* allocate(std::size_t size) {
  ++allocationCount;
  allocatedBytes += size;
  // malloc(0) may return null, which would pass for a failure; asking for 1 byte avoids that.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

std::size_t allocation_count::allocations() { return allocationCount; }
std::size_t allocation_count::bytes() { return allocatedBytes; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
