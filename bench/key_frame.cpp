/*
 * Plays the scripted race through the main flow on a front-end that paints into a temporary file,
 * and sums the time each key takes until the next nextKey call has painted. The flow calls back
 * into TimedTerminal through the machine, and the sum is read once the flow has returned or thrown
 * ScriptEnded.
 */
#include "bench/key_frame.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/frame_changes.h"
#include "machine/journal.h"
#include "machine/journal_folder.h"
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
    // The interval closes after the paint and before the script is asked again: a key handed over
    // at 10 ms whose next wait has painted at 13 ms adds 3 ms, even if nothing had to be drawn.
    if (timing_) total_ += Clock::now() - keyTaken_;
    KeyOrWayOut key = keys_.nextKey(screen, plane, wait);
    // An empty key opens no interval, so the work after it is not counted.
    timing_ = !key.empty();
    keyTaken_ = Clock::now();
    return key;
  }
  // Leaves the timing alone: with an interval open, this paint and the script's own wait count
  // towards the key before.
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
    if (!out.empty()) lastFrame_ = Clock::now();
  }

  ScriptedFrontend keys_;
  ImageComposer image_;
  Renderer renderer_;
  ShownFrame drawn_;
  std::FILE* out_;
  bool timing_ = false;
  Clock::time_point keyTaken_;
  Clock::time_point lastFrame_;
  Clock::duration total_{};
};

}  // namespace

double keyToFrameNs(const std::string& journalFolder) {
  TimedTerminal frontend;
  Machine machine(frontend);
  std::unique_ptr<Journal> journal;
  if (!journalFolder.empty()) {
    char directory[PATH_MAX];
    std::string error;
    journal::LockedFile file = journal::createLocked(
        journalFolder, journal::header(::getcwd(directory, sizeof directory)), error);
    if (file.fd >= 0)
      journal = std::make_unique<Journal>(fileStore(file.fd, file.path), std::string(directory));
    // The journal stays owned here; when its file could not be created the pointer is null, and
    // the race is played without one.
    machine.setJournal(journal.get());
  }
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ScriptEnded&) {
  }
  // Only nextKey adds to the total, so finishing the journal is not timed.
  if (journal) journal->finish();
  return frontend.totalNs();
}
