// The editor's wait for a key on a front-end that sleeps in poll(2) like the
// terminal's: the wait must cost no processor time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "editor/correction_editor.h"
#include "machine/machine.h"
#include "race/run.h"

namespace {

// Keys arrive through a pipe; awaitKey sleeps until one is readable.
class PipeFrontend : public Frontend {
 public:
  PipeFrontend() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe");
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeFrontend() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  void send(char key) { [[maybe_unused]] auto n = write(fds_[1], &key, 1); }

  KeyOrWayOut nextKey(const TextScreen&, const GraphicPlane&, KeyWait wait) override {
    if (wait == KeyWait::Block) awaitKey();
    ++polls;
    char key;
    return read(fds_[0], &key, 1) == 1 ? Key(1, key) : Key();
  }
  void awaitKey(const TextScreen&, const GraphicPlane&) override { awaitKey(); }
  void beep() override {}
  DateTime now() override { return {1995, 6, 15, 14, 3, 27}; }

  int polls = 0;

 private:
  void awaitKey() {
    pollfd p{fds_[0], POLLIN, 0};
    poll(&p, 1, -1);
  }
  int fds_[2];
};

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

TEST(EditorWait, SleepsUntilAKeyArrives) {
  PipeFrontend frontend;
  Machine machine{frontend};
  Console console{machine};
  ProgramRun run{console};
  RaceState& program = run.state;
  program.race.runnerCount = 5;
  program.race.raceClass = RaceClass::upTo9Million;
  program.race.backgroundColour = 9;
  program.race.titleColour = 5;
  program.table = createRunnerTable(5);

  std::thread user([&frontend] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    frontend.send('6');
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    frontend.send('\x1b');
  });
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = threadCpuSeconds();
  runCorrectionEditor(console, program);
  const double cpu = threadCpuSeconds() - cpuStart;
  const auto wall = std::chrono::steady_clock::now() - wallStart;
  user.join();
  RecordProperty("cpu_microseconds", static_cast<int>(cpu * 1e6));

  EXPECT_GE(wall, std::chrono::milliseconds(1400));
  // Each of the two waits polls once in vain, sleeps, then takes the key.
  EXPECT_LE(frontend.polls, 4);
  // A loop that spun would burn the whole 1.5 s; what is left is the editor's
  // own drawing, a few milliseconds (a good part of a second with sanitizers).
  EXPECT_LT(cpu, 0.5) << "seconds of processor time in 1.5 s of waiting";
}
