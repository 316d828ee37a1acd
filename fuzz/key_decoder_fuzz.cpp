// libFuzzer target: the terminal's key decoder fed raw bytes.
#include <cstdio>
#include <cstdlib>

#include "fuzz/key_decoder_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runKeyDecoderCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
