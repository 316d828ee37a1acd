#include "bench/key_frame.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/frame_changes.h"
#include "machine/machine.h"
#include "terminal/renderer.h"
#include "test_support/race_script.h"

namespace {

using Clock = std::chrono::steady_clock;

// The scripted race's keys, drawn as the terminal front-end draws.
class TimedTerminal : public Frontend {
 public:
  TimedTerminal() : out_(std::tmpfile()) { scriptBenchmarkRace(keys_); }
  ~TimedTerminal() override {
    if (out_ != nullptr) std::fclose(out_);
  }
  TimedTerminal(const TimedTerminal&) = delete;
  TimedTerminal& operator=(const TimedTerminal&) = delete;

  KeyOrWayOut nextKey(const TextScreen& screen, const GraphicPlane& plane, KeyWait wait) override {
    paint(screen, plane);
    if (timing_) total_ += Clock::now() - keyTaken_;
    KeyOrWayOut key = keys_.nextKey(screen, plane, wait);
    timing_ = !key.empty();
    keyTaken_ = Clock::now();
    return key;
  }
  void awaitKey(const TextScreen& screen, const GraphicPlane& plane) override {
    paint(screen, plane);
    keys_.awaitKey(screen, plane);
  }
  void show(const TextScreen& screen, const GraphicPlane& plane) override { paint(screen, plane); }
  void beep() override {}
  DateTime now() override { return keys_.now(); }

  double totalNs() const { return std::chrono::duration<double, std::nano>(total_).count(); }

 private:
  void paint(const TextScreen& screen, const GraphicPlane& plane) {
    if (!drawn_.take(screen, plane).any()) return;
    const TermImage& image = image_.update(screen, plane, ImageOptions{25, false});
    const std::string out = renderer_.frame(image, screen.cursorRow(), screen.cursorColumn(), false,
                                            screen.cursorShown());
    // Written as the terminal's frames are, to a file as ncurses's are here.
    if (out_ != nullptr && !out.empty() && ::write(fileno(out_), out.data(), out.size()) < 0)
      out_ = nullptr;
  }

  ScriptedFrontend keys_;
  ImageComposer image_;
  Renderer renderer_;
  ShownFrame drawn_;
  std::FILE* out_;
  bool timing_ = false;
  Clock::time_point keyTaken_;
  Clock::duration total_{};
};

}  // namespace

double keyToFrameNs() {
  TimedTerminal frontend;
  Machine machine(frontend);
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ScriptEnded&) {
  }
  return frontend.totalNs();
}
