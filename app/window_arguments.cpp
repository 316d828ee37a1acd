/*
 * Sorts out the command line of a windowed run in two passes. The first looks for --window or
 * --scale and leaves other command lines to the caller; the second checks the arguments in turn,
 * and the first bad one ends it through refuse with status 2. runInWindow starts only after the
 * whole line has passed.
 */
#include "window_arguments.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "argument_text.h"

namespace {

int refuse(const std::string& line) {
  std::fprintf(stderr, "triven: %s\n", line.c_str());
  return 2;
}

// A whole number from 1 to kLargestWindowScale, or 0.
int scaleOf(std::string_view text) {
  // Two digits at most keep n below 100, so it cannot overflow; 08 gives 8, and 12 is turned down
  // by the range below.
  if (text.empty() || text.size() > 2) return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kLargestWindowScale ? n : 0;
}

}  // namespace

std::optional<int> runWindowIfAsked(int argc, char** argv) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    asked = asked || arg == "--window" || arg.starts_with("--scale");
  }
  if (!asked) return std::nullopt;

  const std::string scaleRule =
      "--scale takes a whole number from 1 to " + std::to_string(kLargestWindowScale);
  bool window = false;
  bool resume = false;
  // 0 means not given yet, which no accepted value can be; a second --scale therefore falls
  // through to the unknown option.
  int scale = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--window" && !window) {
      window = true;
    } else if (arg == "--resume" && !resume) {
      resume = true;
    } else if ((arg == "--scale" || arg.starts_with("--scale=")) && scale == 0) {
      std::string_view value;
      if (arg == "--scale") {
        if (i + 1 == argc) return refuse(scaleRule);
        value = argv[++i];
      } else {
        value = arg.substr(8);
      }
      scale = scaleOf(value);
      if (scale == 0) return refuse(scaleRule);
    } else {
      return refuse(
          std::string(arg.starts_with("-") ? "unknown option '" : "unexpected argument '") +
          shownArgument(arg) + "' (see triven --help)");
    }
  }
  if (!window) return refuse("--scale goes with --window");
  return runInWindow(scale, resume);
}
