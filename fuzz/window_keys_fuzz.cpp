// libFuzzer target: the window's event-to-key mapping fed events made from
// bytes (see window_keys_case.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/window_keys_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runWindowKeysCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
