// libFuzzer target: the whole program fed an arbitrary key stream. At exit it
// prints how many keys it ran, the campaign's figure.
#include <cstdio>
#include <cstdlib>

#include "fuzz/program_case.h"

namespace {

unsigned long long gKeys = 0;
unsigned long long gCases = 0;

void printTotals() {
  std::fprintf(stderr, "program_fuzz: %llu keys in %llu cases\n", gKeys, gCases);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(printTotals);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Key> keyList = keysFromBytes(data, size);
  gKeys += keyList.size();
  ++gCases;
  std::string problem = runProgramCase(keyList).problem;
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
