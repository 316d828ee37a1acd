// A library preloaded into a process (LD_PRELOAD) that times, from outside
// its code, each key to its frame: from the return of each read of standard
// input that got bytes to the return of the last write to standard output
// before the next such read. At exit the times (nanoseconds, one a line, in
// the order of the reads) go to the file named by TRIVEN_IO_CLOCK.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);

constexpr int kMostKeys = 8192;
std::int64_t gTimes[kMostKeys];
int gCount = 0;
std::int64_t gKeyAt = -1;
std::int64_t gLastWrite = -1;

std::int64_t nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

ReadFn realRead() {
  static ReadFn f = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  return f;
}
WriteFn realWrite() {
  static WriteFn f = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  return f;
}

// The key before ends with the last write it had (a key with none, such as
// one the frame before already showed, counts nothing).
void closeKey() {
  if (gKeyAt >= 0 && gCount < kMostKeys)
    gTimes[gCount++] = gLastWrite >= 0 ? gLastWrite - gKeyAt : -1;
  gKeyAt = -1;
  gLastWrite = -1;
}

__attribute__((destructor)) void report() {
  closeKey();
  const char* path = std::getenv("TRIVEN_IO_CLOCK");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char line[32];
  for (int i = 0; i < gCount; ++i) {
    const int n = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(gTimes[i]));
    if (n > 0) realWrite()(fd, line, static_cast<size_t>(n));
  }
  close(fd);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  const ssize_t n = realRead()(fd, buffer, size);
  if (fd == 0 && n > 0) {
    closeKey();
    gKeyAt = nowNs();
  }
  return n;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
  const ssize_t n = realWrite()(fd, buffer, size);
  if (fd == 1 && gKeyAt >= 0) gLastWrite = nowNs();
  return n;
}
