// libFuzzer target: drawing on the screen and plane, the picture and its PNG.
#include <cstdio>
#include <cstdlib>

#include "fuzz/png_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runPngCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
