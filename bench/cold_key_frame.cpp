#include "bench/cold_key_frame.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>

#include "test_support/race_script.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the program writes for `ms`, so that it never waits on a full
// terminal; false once the terminal is closed.
bool drainFor(int master, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  char buffer[8192];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return true;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    if (read(master, buffer, sizeof buffer) <= 0) return false;
  }
}

}  // namespace

std::optional<ColdKeyFrame> coldKeyToFrame(const std::vector<std::string>& argv,
                                           const std::string& ioClock, const std::string& directory,
                                           const std::string& term, int gapMs) {
  TypedKeys race;
  scriptRaceUpToEditor(race);
  scriptRaceCorrection(race);
  scriptRaceEnd(race);
  const std::string times = directory + "/key-frame-times";
  std::remove(times.c_str());

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    setenv("TERM", term.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // The journal kept, in the run's own directory.
    setenv("XDG_STATE_HOME", directory.c_str(), 1);
    unsetenv("NO_COLOR");
    setenv("TRIVEN_IO_CLOCK", times.c_str(), 1);
    setenv("LD_PRELOAD", ioClock.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // The first frame, after the terminal's questions go unanswered.
  drainFor(master, 500);
  for (const std::string& key : race.keys) {
    if (write(master, key.data(), key.size()) < 0) break;
    drainFor(master, gapMs);
  }
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    drainFor(master, 10);
  }
  close(master);

  std::ifstream in(times);
  std::vector<double> all;
  for (long long ns; in >> ns;) all.push_back(static_cast<double>(ns) / 1e3);
  if (all.size() != race.keys.size()) {
    // Said, so that a run left out is not a mystery: keys read together, or
    // a run that never ended.
    std::fprintf(stderr, "%s: %zu key times for %zu keys (status %d)\n", argv[0].c_str(),
                 all.size(), race.keys.size(), status);
    return std::nullopt;
  }
  std::vector<double> timed;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (race.keys[i] != keys::kEscape && all[i] >= 0) timed.push_back(all[i]);
  if (timed.empty()) return std::nullopt;
  ColdKeyFrame figures;
  figures.keys = static_cast<int>(timed.size());
  figures.meanUs =
      std::accumulate(timed.begin(), timed.end(), 0.0) / static_cast<double>(timed.size());
  std::nth_element(timed.begin(), timed.begin() + timed.size() / 2, timed.end());
  figures.medianUs = timed[timed.size() / 2];
  return figures;
}
