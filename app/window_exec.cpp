// `triven --window`: the window is a program of its own, `triven-window`,
// installed beside this one, so that the terminal program links no SDL2 and
// starts as lean as ever. It is found next to this program's own file, never
// through PATH.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "window_arguments.h"

int runInWindow(int scale, bool resume) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::fprintf(stderr, "triven: cannot find the window program: %s\n", std::strerror(errno));
    return 2;
  }
  std::string path(self, static_cast<std::size_t>(n));
  path = path.substr(0, path.rfind('/') + 1) + "triven-window";

  std::vector<std::string> args = {path, "--window"};
  if (scale != 0) args.insert(args.end(), {"--scale", std::to_string(scale)});
  if (resume) args.push_back("--resume");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  if (errno == ENOENT) {
    std::fputs("triven: this build has no window (it was built without SDL2)\n", stderr);
  } else {
    std::fprintf(stderr, "triven: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
  }
  return 2;
}
