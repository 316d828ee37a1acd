// libFuzzer target: the Shift-JIS conversion fed arbitrary bytes, as
// Shift-JIS and as UTF-8, against the C library's CP932 conversion.
#include <cstdio>
#include <cstdlib>

#include "fuzz/sjis_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runSjisCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
