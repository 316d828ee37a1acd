#include "bench/cold_key_frame.h"

#include <poll.h>
#include <pty.h>
#include <sched.h>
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

struct Player {
  pid_t pid = -1;
  int master = -1;
  std::string times;
  int status = 0;
};

// Reads what the programs write for `ms`, so that none waits on a full
// terminal; a terminal closed is read no more.
void drainFor(std::vector<Player>& players, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  char buffer[8192];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    std::vector<pollfd> fds;
    for (const Player& p : players) fds.push_back({p.master, POLLIN, 0});
    if (poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (read(fds[i].fd, buffer, sizeof buffer) <= 0) {
        close(players[i].master);
        players[i].master = -1;
      }
    }
  }
}

// The last processor the benchmark may run on; -1 when it cannot be known.
int sharedProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
    if (CPU_ISSET(cpu, &set)) return cpu;
  return -1;
}

Player start(const std::vector<std::string>& argv, const std::string& ioClock,
             const std::string& directory, const std::string& term, int cpu) {
  Player player;
  player.times = directory + "/key-frame-times";
  std::remove(player.times.c_str());
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  player.pid = forkpty(&player.master, nullptr, nullptr, &size);
  if (player.pid != 0) return player;
  if (chdir(directory.c_str()) != 0) _exit(127);
  // On the processor the others use too: a processor's own caches and its
  // host's doings then fall on every program alike.
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  setenv("TERM", term.c_str(), 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  // The journal kept, in the run's own directory.
  setenv("XDG_STATE_HOME", directory.c_str(), 1);
  unsetenv("NO_COLOR");
  setenv("TRIVEN_IO_CLOCK", player.times.c_str(), 1);
  setenv("LD_PRELOAD", ioClock.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

void awaitEnd(std::vector<Player>& players) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  for (Player& p : players) {
    while (p.pid > 0 && waitpid(p.pid, &p.status, WNOHANG) != p.pid) {
      if (Clock::now() > end) {
        kill(p.pid, SIGKILL);
        waitpid(p.pid, &p.status, 0);
        break;
      }
      drainFor(players, 10);
    }
  }
  for (Player& p : players)
    if (p.master >= 0) close(p.master);
}

std::optional<ColdKeyFrame> figuresOf(const Player& player, const std::string& name,
                                      const TypedKeys& race) {
  std::ifstream in(player.times);
  std::vector<double> all;
  for (long long ns; in >> ns;) all.push_back(static_cast<double>(ns) / 1e3);
  if (all.size() != race.keys.size()) {
    // Said, so that a run left out is not a mystery: keys read together, or
    // a run that never ended.
    std::fprintf(stderr, "%s: %zu key times for %zu keys (status %d)\n", name.c_str(), all.size(),
                 race.keys.size(), player.status);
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

}  // namespace

std::vector<std::optional<ColdKeyFrame>> coldKeysToFrames(
    const std::vector<std::vector<std::string>>& programs, const std::string& ioClock,
    const std::vector<std::string>& directories, const std::string& term, int gapMs) {
  TypedKeys race;
  scriptRaceUpToEditor(race);
  scriptRaceCorrection(race);
  scriptRaceEnd(race);
  std::vector<Player> players;
  const int cpu = sharedProcessor();
  for (std::size_t i = 0; i < programs.size(); ++i)
    players.push_back(start(programs[i], ioClock, directories[i], term, cpu));
  std::vector<std::optional<ColdKeyFrame>> figures(programs.size());
  if (std::any_of(players.begin(), players.end(), [](const Player& p) { return p.pid < 0; })) {
    for (Player& p : players)
      if (p.pid > 0) kill(p.pid, SIGKILL);
    awaitEnd(players);
    return figures;
  }
  // The first frames, after the terminals' questions go unanswered.
  drainFor(players, 500);
  // Each program's keys `gapMs` apart, the programs' keys in turns: each
  // key of one lands halfway between two of the other's, and all of them
  // meet the same machine over the same seconds.
  const int share = std::max(1, gapMs / static_cast<int>(players.size()));
  for (const std::string& key : race.keys) {
    for (Player& p : players) {
      if (p.master >= 0 && write(p.master, key.data(), key.size()) < 0) {
        close(p.master);
        p.master = -1;
      }
      drainFor(players, share);
    }
  }
  awaitEnd(players);
  for (std::size_t i = 0; i < players.size(); ++i)
    figures[i] = figuresOf(players[i], programs[i][0], race);
  return figures;
}
