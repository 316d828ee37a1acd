// libFuzzer target: the terminal renderer's frames played on a model terminal.
#include <cstdio>
#include <cstdlib>

#include "fuzz/render_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runRenderCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
