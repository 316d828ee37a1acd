// triven: the program's entry point on a terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/log_file.h"
#include "machine/machine.h"
#include "terminal/terminal_frontend.h"
#include "window_arguments.h"

#ifndef TRIVEN_VERSION
#define TRIVEN_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: triven [--help | --version | --window [--scale N]]\n"
    "Predicts a horse race from the grades you give each runner.\n"
    "Runs in a terminal of at least 80 columns and 24 rows; keys only.\n"
    "--window shows the real 640x400 screen in a window instead, scaled N times\n"
    "(--scale 1 to 8; by default the largest of 1 to 3 that fits the display).\n"
    "Ctrl+C ends the program at any point. With the log chosen, the race is\n"
    "appended to yymmddRZ.TXT in the current directory.\n";

// Exit statuses as a shell reports them for a break and a hang-up.
constexpr int kExitBroken = 130;
constexpr int kExitHungUp = 129;

int run() {
  const char* noColour = std::getenv("NO_COLOR");
  TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO,
                            TerminalOptions{noColour != nullptr && *noColour != '\0'});
  if (!frontend.start()) {
    std::fprintf(stderr, "triven: cannot set up the terminal: %s\n", std::strerror(errno));
    return 2;
  }
  Machine machine(frontend);
  Console console(machine);
  try {
    RunOutcome outcome = runMainFlow(console);
    frontend.show(machine.screen(), machine.plane());
    frontend.restore();
    switch (outcome) {
      case RunOutcome::Finished:
        return 0;
      case RunOutcome::Broken:
        return kExitBroken;
      case RunOutcome::HungUp:
        return kExitHungUp;
      case RunOutcome::EndRequested:
        // Only SIGTERM asks a terminal run to end: end as the signal would.
        std::signal(SIGTERM, SIG_DFL);
        std::raise(SIGTERM);
        return 128 + SIGTERM;
    }
    return 0;
  } catch (const std::exception& e) {
    // A log that cannot be written, or an error of the system: the terminal
    // first, then one line naming it.
    frontend.show(machine.screen(), machine.plane());
    frontend.restore();
    std::fprintf(stderr, "triven: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = runWindowIfAsked(argc, argv)) return *status;
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::puts("triven " TRIVEN_VERSION);
      return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("triven: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  return run();
}
