// libFuzzer target: the whole program fed an arbitrary key stream.
#include <cstdio>
#include <cstdlib>

#include "fuzz/program_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runProgramCase(keysFromBytes(data, size));
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
