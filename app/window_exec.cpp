// triven-window is found next to this program's own file, never through
// PATH.
#include "window_exec.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "argument_text.h"
#include "flow/run_program.h"

int replaceWithWindowProgram(int scale, bool resume) {
  char self[PATH_MAX];
  // readlink adds no terminating zero, so the returned length is what bounds the path.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::fprintf(stderr, "triven: cannot find the window program: %s\n", std::strerror(errno));
    return kExitUsage;
  }
  std::string path(self, static_cast<std::size_t>(n));
  // Keeps everything up to the last slash: /usr/bin/triven becomes /usr/bin/triven-window.
  path = path.substr(0, path.rfind('/') + 1) + "triven-window";

  std::vector<std::string> args = {path, "--window"};
  // A scale of 0 is passed on by leaving the option out.
  if (scale != 0) args.insert(args.end(), {"--scale", std::to_string(scale)});
  if (resume) args.push_back("--resume");
  // These pointers lead into the strings of args, so args must be complete first: a later
  // insertion could move the strings and leave the pointers dangling.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // On success this never returns, so everything below handles failure.
  execv(path.c_str(), argv.data());
  // The path may hold any byte: shown safely.
  const std::string shown = shownArgument(path);
  if (errno == ENOENT) {
    std::fprintf(stderr,
                 "triven: the window is the program triven-window beside triven, and there is "
                 "none at %s (it comes in the package triven-window; a build without SDL2 makes "
                 "none)\n",
                 shown.c_str());
  } else {
    std::fprintf(stderr, "triven: cannot start %s: %s\n", shown.c_str(), std::strerror(errno));
  }
  return kExitUsage;
}
