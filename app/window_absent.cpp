// A build without SDL2: the terminal program alone.
#include <cstdio>

#include "window_arguments.h"

int runInWindow(int /*scale*/) {
  std::fputs("triven: this build has no window (it was built without SDL2)\n", stderr);
  return 2;
}
