// triven_profile_trainer PROGRAM PROFILE_DIR RACE_DIR STAMP
//
// Plays the benchmark race on a build of the program that counts its
// branches, in a pseudo-terminal of 80×25 as a person would type it (each
// key once the frame before is drawn), so that the build after it is
// optimised for the paths a race takes. The counts go to PROFILE_DIR when
// the program ends; the counts of an earlier race are removed first, and
// when the race cannot be played none are left (the program is then built
// without them, as this says). RACE_DIR is the race's own home, state
// folder and working folder; STAMP is written when done either way.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "test_support/race_script.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads the program's output until it has been quiet for `quietMs`, or at
// most `mostMs`; false once the terminal is closed.
bool drain(int master, int quietMs, int mostMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(mostMs);
  char buffer[8192];
  while (Clock::now() < end) {
    pollfd p{master, POLLIN, 0};
    const int ready = poll(&p, 1, quietMs);
    if (ready == 0) return true;
    if (ready < 0) continue;
    if (read(master, buffer, sizeof buffer) <= 0) return false;
  }
  return true;
}

void removeCounts(const fs::path& dir) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.path().extension() == ".gcda") fs::remove(entry.path(), error);
}

bool hasCounts(const fs::path& dir) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.path().extension() == ".gcda") return true;
  return false;
}

// The race played; an empty string, or what went wrong.
std::string playRace(const std::string& program, const fs::path& raceDir) {
  TypedKeys race;
  scriptRaceUpToEditor(race);
  scriptRaceCorrection(race);
  scriptRaceEnd(race);

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return "no pseudo-terminal";
  if (pid == 0) {
    if (chdir(raceDir.c_str()) != 0) _exit(127);
    setenv("HOME", raceDir.c_str(), 1);
    setenv("XDG_STATE_HOME", raceDir.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The first frame, after the terminal's questions go unanswered.
  bool open = drain(master, 600, 3000);
  for (const std::string& key : race.keys) {
    if (!open) break;
    if (write(master, key.data(), key.size()) < 0) break;
    // An escape stands alone only after the decoder's wait.
    open = key == keys::kEscape ? drain(master, 200, 2000) : drain(master, 5, 2000);
  }
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(master);
      return "the race did not end";
    }
    if (!drain(master, 10, 10)) usleep(10000);
  }
  close(master);
  if (WIFSIGNALED(status)) return "the program ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0)
    return "the program ended with status " + std::to_string(WEXITSTATUS(status));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PROGRAM PROFILE_DIR RACE_DIR STAMP\n", argv[0]);
    return 2;
  }
  const fs::path profileDir = argv[2];
  const fs::path raceDir = argv[3];
  std::error_code error;
  fs::create_directories(profileDir, error);
  fs::remove_all(raceDir, error);
  fs::create_directories(raceDir, error);
  removeCounts(profileDir);

  std::string failure = playRace(argv[1], raceDir);
  if (failure.empty() && !hasCounts(profileDir)) failure = "the program left no counts";
  if (!failure.empty()) {
    removeCounts(profileDir);
    std::printf("-- No profile for the program (%s): it is built without one.\n", failure.c_str());
  }
  fs::remove_all(raceDir, error);
  std::ofstream(argv[4]) << (failure.empty() ? "trained\n" : failure + "\n");
  return 0;
}
