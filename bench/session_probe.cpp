#include "bench/session_probe.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "test_support/race_script.h"

namespace {

using Clock = std::chrono::steady_clock;

class Child {
 public:
  Child(const std::string& binary, const std::string& directory, const std::string& term) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(127);
      setenv("TERM", term.c_str(), 1);
      // The run's journal in its own directory, not the user's.
      setenv("XDG_STATE_HOME", directory.c_str(), 1);
      unsetenv("NO_COLOR");
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  // Whether the output since the last look holds the UTF-8 text; forgets it.
  bool sawText(std::string_view utf8) {
    const bool seen = output_.find(utf8) != std::string::npos;
    output_.clear();
    return seen;
  }

  // Reads the output until none has come for `quietMs`.
  void settle(int quietMs) {
    char buffer[8192];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, quietMs) <= 0) return;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Reads until the output holds `text`, answering the program's questions
  // with `answers` once it has asked them; false when the time runs out.
  bool readUntil(std::string_view text, const std::string& answers, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = answers.empty();
    char buffer[8192];
    while (output_.find(text) == std::string::npos) {
      if (!answered && output_.find("\x1b[c") != std::string::npos) {
        if (write(master_, answers.data(), answers.size()) < 0) return false;
        answered = true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  // Reads the output for a fixed time, however busy it is.
  void drainFor(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    char buffer[8192];
    while (Clock::now() < end) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) return;
    // A lone ESC is told from a sequence by the pause after it.
    settle(bytes == keys::kEscape ? 120 : 2);
  }
  void sendAll(const TypedKeys& keys) {
    for (const std::string& k : keys.keys) send(k);
  }

  // Processor time used so far, user and system, in milliseconds: from the
  // scheduler's nanoseconds when the kernel keeps them, else clock ticks.
  double cpuMs() const {
    std::ifstream sched("/proc/" + std::to_string(pid_) + "/schedstat");
    double ns = 0;
    if (sched >> ns) return ns / 1e6;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) user = std::stol(field);
      if (i == 15) {
        system = std::stol(field);
        break;
      }
    }
    return 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // A number from /proc/<pid>/status, -1 when it is not there.
  long statusField(const std::string& name) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
  }
  long wakeUps() const {
    return statusField("voluntary_ctxt_switches") + statusField("nonvoluntary_ctxt_switches");
  }
  // Processor time used while nothing is typed, over `seconds`, and how
  // often the program ran meanwhile.
  std::pair<double, long> idleCost(double seconds) {
    settle(200);
    const double before = cpuMs();
    const long wakeUpsBefore = wakeUps();
    drainFor(seconds);
    return {cpuMs() - before, wakeUps() - wakeUpsBefore};
  }
  // The exit status, or -1 when the program has not ended within 5 s.
  int waitExit() {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      // Once the program has closed the terminal, reading returns at once.
      settle(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
};

}  // namespace

std::optional<SessionFigures> probeSession(const std::string& binary, const std::string& directory,
                                           const std::string& term, double waitSeconds) {
  Child child(binary, directory, term);
  if (!child.started()) return std::nullopt;
  SessionFigures figures;
  figures.waitSeconds = waitSeconds;
  // The display question waits for its key.
  child.settle(200);
  child.sawText("");
  std::tie(figures.keyWaitCpuMs, figures.keyWaitWakeUps) = child.idleCost(waitSeconds);

  TypedKeys upToEditor;
  scriptRaceUpToEditor(upToEditor);
  child.sendAll(upToEditor);
  child.settle(200);
  figures.reachedEditor = child.sawText("[ESC]");
  std::tie(figures.editorWaitCpuMs, figures.editorWaitWakeUps) = child.idleCost(waitSeconds);

  TypedKeys correction;
  scriptRaceCorrection(correction);
  child.sendAll(correction);
  child.settle(200);
  figures.peakResidentKb = child.statusField("VmHWM");
  figures.raceCpuMs = child.cpuMs();

  TypedKeys end;
  scriptRaceEnd(end);
  child.sendAll(end);
  figures.exitStatus = child.waitExit();
  return figures;
}

std::optional<StartFigures> startFigures(const std::string& binary, const std::string& directory,
                                         const std::string& term, bool answering, int runs) {
  // xterm's answers to the secondary attributes, XTVERSION, the cursor
  // report after one ambiguous character, the primary attributes.
  const std::string answers =
      answering
          ? "\x1b[>41;379;0c\x1bP>|XTerm(379)\x1b\\\x1b[1;2R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
          : "";
  std::vector<double> asked;
  std::vector<double> question;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    Child child(binary, directory, term);
    if (!child.started() || !child.readUntil("\x1b[c", "", 5000)) return std::nullopt;
    asked.push_back(since(start));
    if (!child.readUntil("液晶で表示しますか", answers, 5000)) return std::nullopt;
    question.push_back(since(start));
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return StartFigures{median(asked), median(question)};
}
