// libFuzzer target: arbitrary bytes read as a run's journal and replayed
// through the program as --resume checks one.
#include <cstdio>
#include <cstdlib>

#include "fuzz/journal_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = runJournalCase(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
