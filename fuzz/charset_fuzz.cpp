// libFuzzer target: the terminal character sets, what is shown and what is
// typed.
#include <cstdio>
#include <cstdlib>

#include "fuzz/charset_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runCharsetCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
