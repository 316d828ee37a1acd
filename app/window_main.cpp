// triven-window: the program in a window of its own, started by
// `triven --window [--scale N] [--resume]` (or directly, with the same arguments).
#include "window_arguments.h"

int main(int argc, char** argv) {
  if (const auto status = runWindowIfAsked(argc, argv)) return *status;
  return runInWindow(0, false);
}
