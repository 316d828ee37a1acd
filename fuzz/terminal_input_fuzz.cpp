// libFuzzer target: bytes typed into a pseudo-terminal, read by the terminal
// front-end as keys.
#include <cstdio>
#include <cstdlib>

#include "fuzz/terminal_input_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runTerminalInputCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
