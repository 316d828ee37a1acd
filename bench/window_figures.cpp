/*
 * Times how long a window takes to show three kinds of change, first with SDL's dummy driver and
 * then in Xvfb, both in this process. It then starts the real program in the same X server, types
 * the race into it with xdotool and reads its processor use from /proc at two waits. SDL takes its
 * drivers from environment variables, so these must be set before a window is opened.
 */
#include "bench/window_figures.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "test_support/race_script.h"
#include "test_support/window_frontend_peer.h"
#include "test_support/x_session.h"
#include "window/window_frontend.h"

namespace {

// Only the middle element has to land in its sorted place: index 100 of 201 runs, index 0 of a
// single one. With an even count it is the upper of the two middle values. `repeats` must be at
// least 1, as an empty list has no element to return.
double medianUs(int repeats, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
  return times[static_cast<std::size_t>(repeats / 2)];
}

struct PresentTimes {
  double oneKeyUs = 0;
  double wholeUs = 0;
  double cursorUs = 0;
  std::uint64_t oneKeyPixels = 0;
};

// Shows the race's final screen in a window at scale 2 and times show()
// after each kind of change.
std::optional<PresentTimes> presentTimes(const Planes& raceEnd, int repeats) {
  WindowFrontend frontend;
  WindowOptions options;
  options.scale = 2;
  // An empty result from open() means success; with anything else there is no window to time.
  if (!frontend.open(options).empty()) return std::nullopt;
  Machine machine(frontend);
  machine.screen() = raceEnd.screen;
  machine.plane() = raceEnd.plane;
  // A key wait first: the cursor is wanted from then on.
  SDL_Event key{};
  // The key is queued before the blocking wait, which would otherwise have nothing to return.
  key.type = SDL_TEXTINPUT;
  key.text.text[0] = 'x';
  SDL_PushEvent(&key);
  frontend.nextKey(machine.screen(), machine.plane(), KeyWait::Block);
  TextScreen& screen = machine.screen();
  PresentTimes t;
  bool flip = false;
  // One grade of the table typed again, as a key of the data entry does.
  const std::uint64_t sent = WindowFrontendPeer::pixelsSent(frontend);
  // The letter alternates, so each show() follows a real change in the cell at row 4, column 35.
  t.oneKeyUs = medianUs(repeats, [&] {
    flip = !flip;
    screen.placeCursor(4, 35);
    screen.write(flip ? "A" : "B");
    frontend.show(screen, machine.plane());
  });
  // The mean over this loop alone: the counter is read just before it and again before the other
  // two loops send anything. The division drops the fraction.
  t.oneKeyPixels =
      (WindowFrontendPeer::pixelsSent(frontend) - sent) / static_cast<std::uint64_t>(repeats);
  t.wholeUs = medianUs(repeats, [&] {
    flip = !flip;
    machine.plane().clear(flip ? 5 : 9);
    frontend.show(screen, machine.plane());
  });
  // The cursor swaps between two neighbouring columns while text and plane stay as they are; ten
  // runs are timed for each repeat.
  t.cursorUs = medianUs(repeats * 10, [&] {
    flip = !flip;
    screen.placeCursor(24, flip ? 10 : 11);
    frontend.show(screen, machine.plane());
  });
  return t;
}

void printPresentTimes(const PresentTimes& t) {
  std::printf("%-44s %10.1f us (%llu pixels sent)\n", "  present after one key of the data entry",
              t.oneKeyUs, static_cast<unsigned long long>(t.oneKeyPixels));
  std::printf("%-44s %10.1f us\n", "  present of a whole new picture", t.wholeUs);
  std::printf("%-44s %10.1f us\n", "  present of a cursor move (a blink's cost)", t.cursorUs);
}

// Processor time of every thread of a process, in milliseconds, and how
// often its threads were scheduled.
std::pair<double, long> processCost(pid_t pid) {
  double ns = 0;
  long switches = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  // With an error code, a process directory that cannot be opened gives an empty walk and zero
  // totals instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream sched(task.path() / "schedstat");
    double taskNs = 0;
    // The first schedstat field is the thread's time on a processor in nanoseconds; a thread whose
    // file cannot be read adds nothing.
    if (sched >> taskNs) ns += taskNs;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:"))
        switches += std::stol(line.substr(line.find(':') + 1));
  }
  return {ns / 1e6, switches};
}

// Takes the difference of two readings, as processCost gives totals since the start. The 300 ms
// before the first reading keep work left over from the last key out of the result.
std::pair<double, long> idleCost(pid_t pid, double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto before = processCost(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = processCost(pid);
  return {after.first - before.first, after.second - before.second};
}

// Keys typed into the focused window.
struct TypedInto {
  const XSession& x;
  TypedInto& type(std::string_view text) {
    x.xdotool({"type", "--delay", "2", std::string(text)});
    return *this;
  }
  TypedInto& line(std::string_view text) { return type(text).key(keys::kReturn); }
  TypedInto& key(const Key& k) {
    // Return or, for every other key, Escape: a script typed through here may use only these two.
    x.xdotool({"key", k == keys::kReturn ? "Return" : "Escape"});
    return *this;
  }
};

}  // namespace

int printWindowFigures(const std::string& binary, const std::string& directory,
                       const Planes& raceEnd, bool smoke, double waitSeconds) {
  const int repeats = smoke ? 1 : 201;
  int failures = 0;
  {
    std::printf("\nthe window at scale 2, SDL's dummy video driver, in process:\n");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (auto t = presentTimes(raceEnd, repeats)) {
      printPresentTimes(*t);
    } else {
      std::printf("  cannot open a window in the dummy driver\n");
      ++failures;
    }
    unsetenv("SDL_VIDEODRIVER");
  }
  if (!XSession::toolsPresent()) {
    std::printf("\nthe window in an X server: Xvfb, xdotool or import missing\n");
    return failures;
  }
  XSession x;
  if (!x.ok()) {
    std::printf("\nthe window in an X server: Xvfb did not start\n");
    return failures + 1;
  }
  std::printf("\nthe window at scale 2 in Xvfb (%s), in process:\n", x.display().c_str());
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (auto t = presentTimes(raceEnd, repeats)) {
    printPresentTimes(*t);
  } else {
    std::printf("  cannot open a window in Xvfb\n");
    ++failures;
  }
  unsetenv("SDL_AUDIODRIVER");

  // The real program waiting: first for the display question's key (the
  // cursor blinks), then in the correction editor (no cursor).
  ChildProcess program(
      {{binary, "--window", "--scale", "2"},
       {x.displayVariable(), "SDL_AUDIODRIVER=dummy", "XDG_STATE_HOME=" + directory},
       {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"},
       directory});
  std::string ids;
  if (x.searchWindows({"--name", "^triven$"}, &ids) != 0) {
    std::printf("  the program's window did not appear\n");
    return failures + 1;
  }
  // The search gives one window id per line and the first is used; without a line break substr
  // takes the whole text.
  const std::string window = ids.substr(0, ids.find('\n'));
  x.xdotool({"windowfocus", "--sync", window});
  // Measured before any key is typed, while the program still stands at its first question.
  const auto keyWait = idleCost(program.pid(), waitSeconds);
  TypedInto keys{x};
  scriptRaceUpToEditor(keys);
  const auto editorWait = idleCost(program.pid(), waitSeconds);
  std::printf("the program's window in Xvfb (%s):\n", binary.c_str());
  std::printf("%-44s %10.3f ms over %.1f s, %ld wake-ups\n", "processor time, key wait (blinking)",
              keyWait.first, waitSeconds, keyWait.second);
  std::printf("%-44s %10.3f ms over %.1f s, %ld wake-ups\n",
              "processor time, correction editor wait", editorWait.first, waitSeconds,
              editorWait.second);
  program.signal(SIGTERM);
  // A death by signal is reported as 128 plus its number, so SIGTERM (15) gives 143; another
  // status counts as a failure.
  if (program.wait() != 128 + SIGTERM) {
    std::printf("  the program did not end on SIGTERM\n");
    ++failures;
  }
  return failures;
}
