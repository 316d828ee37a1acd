// libFuzzer target: the whole program fed an arbitrary key stream and clock.
// It counts the keys and cases it ran; with TRIVEN_FUZZ_TOTALS naming a file
// the counts are added up there at every case, by every process that names
// it, so they stand however the campaign ends (interrupted, crashed, a
// worker killed). `od -An -tu8 FILE` prints them: keys, then cases.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "fuzz/program_case.h"

namespace {

std::uint64_t gLocal[2] = {0, 0};
// The shared counts: the file's first 16 bytes, or this process's own.
std::uint64_t* gTotals = gLocal;

void mapTotals(const char* path) {
  const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || ::ftruncate(fd, 16) != 0) {
    std::perror(path);
    std::exit(1);
  }
  void* p = ::mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    std::perror(path);
    std::exit(1);
  }
  gTotals = static_cast<std::uint64_t*>(p);
}

void printTotals() {
  std::fprintf(stderr, "program_fuzz: %llu keys in %llu cases\n",
               static_cast<unsigned long long>(gLocal[0]),
               static_cast<unsigned long long>(gLocal[1]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* path = std::getenv("TRIVEN_FUZZ_TOTALS")) mapTotals(path);
  std::atexit(printTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ProgramInput input = programInputFromBytes(data, size);
  gLocal[0] += input.keys.size();
  ++gLocal[1];
  if (gTotals != gLocal) {
    std::atomic_ref<std::uint64_t>(gTotals[0])
        .fetch_add(input.keys.size(), std::memory_order_relaxed);
    std::atomic_ref<std::uint64_t>(gTotals[1]).fetch_add(1, std::memory_order_relaxed);
  }
  std::string problem = runProgramCase(input).problem;
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
