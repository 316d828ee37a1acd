// triven_bench: what the program costs, measured in one run. Times are
// medians over repeated runs; byte counts and their ratios are exact.
//   triven_bench [--smoke]   (--smoke: each measurement once, short waits)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/cold_key_frame.h"
#include "bench/curses_replay.h"
#include "bench/frame_bytes.h"
#include "bench/key_frame.h"
#include "bench/picture_costs.h"
#include "bench/race_frames.h"
#include "bench/session_probe.h"
#include "machine/graphic_plane.h"
#include "race/table_layout.h"
#include "terminal/renderer.h"
#ifdef TRIVEN_HAVE_WINDOW
#include "bench/window_figures.h"
#endif

#ifndef TRIVEN_BINARY
#define TRIVEN_BINARY "triven"
#endif
#ifndef TRIVEN_IO_CLOCK
#define TRIVEN_IO_CLOCK "libtriven_io_clock.so"
#endif
#ifndef TRIVEN_CURSES_PLAYER
#define TRIVEN_CURSES_PLAYER "triven_curses_player"
#endif

namespace {

constexpr const char* kTerm = "xterm-256color";

// The median time of one call, in nanoseconds.
double medianNs(int repeats, const std::function<void()>& work) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(repeats));
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }
  // Puts the middle time at its sorted place without sorting the rest: of 101 times, index 50. An
  // even count gives the upper of the two middle ones, and repeats must be at least 1, or the
  // element read below does not exist.
  std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
  return times[static_cast<std::size_t>(repeats / 2)];
}

std::string machineName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  // The name starts 2 past the colon, after the space that follows it. Where the file or the line
  // is missing, the loop runs out and the fallback is returned.
  for (std::string line; std::getline(cpuinfo, line);)
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown processor";
}

// A fresh directory made current for the run, for the race's log.
struct ScratchDirectory {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path path;
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "triven-bench-XXXXXX").string();
    // mkdtemp writes the real name over the XXXXXX in pattern. If it fails, path stays empty and
    // the benchmark runs in the current directory, which the destructor then does not remove.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    if (!path.empty()) std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    // The directory is left first and removed afterwards; the error_code form keeps a failed
    // removal from throwing out of a destructor.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// Key to frame measured from outside in the real processes: the program
// with its journal (or each of `programs`, builds to compare), and ncurses
// drawing the same frames, keys 40 ms apart. Returns the failures (0 or 1).
int printColdKeyToFrame(const ScratchDirectory& scratch, int coldRuns,
                        std::vector<std::string> programs = {TRIVEN_BINARY}) {
  std::vector<std::vector<std::string>> argvs;
  for (const std::string& p : programs) argvs.push_back({p});
  argvs.push_back({TRIVEN_CURSES_PLAYER});
  const std::size_t curses = programs.size();
  std::vector<std::vector<double>> medians(argvs.size());
  int keysTimed = 0;
  // A run left out (it says why) is made up for, twice at most.
  for (int i = 0; i < coldRuns + 2 && static_cast<int>(medians[0].size()) < coldRuns; ++i) {
    const std::filesystem::path run = scratch.path / ("cold-" + std::to_string(i));
    std::vector<std::string> directories;
    for (std::size_t p = 0; p < argvs.size(); ++p) {
      directories.push_back((run / std::to_string(p)).string());
      std::filesystem::create_directories(directories.back());
    }
    // All at once, their keys in turns, on one processor, so that the
    // machine's moods (a virtual processor's host, the clock's boost) fall
    // on each alike.
    const auto runs = coldKeysToFrames(argvs, TRIVEN_IO_CLOCK, directories, kTerm);
    if (std::any_of(runs.begin(), runs.end(), [](const auto& r) { return !r; })) continue;
    std::string line = "run " + std::to_string(medians[0].size() + 1) + ":";
    for (std::size_t p = 0; p < runs.size(); ++p) {
      medians[p].push_back(runs[p]->medianUs);
      char figure[64];
      std::snprintf(figure, sizeof figure, " %.1f us", runs[p]->medianUs);
      line += figure;
      if (p != curses) {
        std::snprintf(figure, sizeof figure, " (%.2f)", runs[p]->medianUs / runs[curses]->medianUs);
        line += figure;
      }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    keysTimed = runs[0]->keys;
  }
  if (medians[0].empty()) {
    std::printf("cannot time the key -> frame of the real processes\n");
    return 1;
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double cursesUs = median(medians[curses]);
  std::printf(
      "\nkey -> frame in the real process, keys 40 ms apart (median key of %d,\n"
      "median of %zu runs; read of the key to the frame's last write):\n",
      keysTimed, medians[0].size());
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const std::string name =
        programs.size() == 1 ? "  the program, its journal kept" : "  " + programs[p];
    std::printf("%-44s %10.1f us\n", name.c_str(), median(medians[p]));
  }
  std::printf("%-44s %10.1f us\n", "  ncurses drawing the same frames", cursesUs);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const std::string name = programs.size() == 1 ? "cold key -> frame / ncurses"
                                                  : "cold key -> frame / ncurses, " + programs[p];
    std::printf("%-44s %10.2f\n", name.c_str(), median(medians[p]) / cursesUs);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::string_view(argv[1]) == "--smoke";
  if (argc > 1 && std::string_view(argv[1]) == "--key-frame") {
    // Key to frame alone, without and with the journal, for comparing builds.
    ScratchDirectory scratch;
    const std::string journals = scratch.path.string() + "/journals";
    std::printf("key -> frame, median of 41 races: %.1f us, keeping its journal %.1f us\n",
                medianNs(41, [] { keyToFrameNs(); }) / 1e3,
                medianNs(41, [&] { keyToFrameNs(journals); }) / 1e3);
    return 0;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--cold") {
    // The real processes alone: nine runs, or as many as the next argument
    // says; the programs after it (other builds) are timed beside each other.
    ScratchDirectory scratch;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    if (argc > 3) return printColdKeyToFrame(scratch, runs, {argv + 3, argv + argc});
    return printColdKeyToFrame(scratch, runs);
  }
  const int raceRepeats = smoke ? 1 : 101;
  const int fillRepeats = smoke ? 1 : 501;
  const double waitSeconds = smoke ? 0.5 : 3.0;
  ScratchDirectory scratch;
  int failures = 0;

  std::printf("triven benchmark on %s, %ld processors\n", machineName().c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("race: 18 runners, regular columns, both marks, going 3, one correction, log on\n\n");

  // The race, headless.
  std::vector<Frame> frames;
  Planes atEnd;
  const RaceRun check = playBenchmarkRace(&frames, &atEnd);
  if (check.outcome != RunOutcome::Finished || check.scriptEnded || check.keysLeft != 0) {
    std::printf("the benchmark race did not run to its end (%zu keys left)\n", check.keysLeft);
    return 1;
  }
  const std::size_t allocationsBefore = allocation_count::allocations();
  const std::size_t bytesBefore = allocation_count::bytes();
  playBenchmarkRace();
  const std::size_t raceAllocations = allocation_count::allocations() - allocationsBefore;
  const std::size_t raceBytes = allocation_count::bytes() - bytesBefore;
  std::printf("%-44s %10.3f ms\n", "whole race, headless (median)",
              medianNs(raceRepeats, [] { playBenchmarkRace(); }) / 1e6);
  std::printf("%-44s %10zu (%zu bytes)\n", "  heap allocations per race", raceAllocations,
              raceBytes);

  // The flood fill: the background of the whole plane, and one table cell
  // darkened and given back its background as the editor does.
  GraphicPlane plane;
  int colour = 9;
  std::printf("%-44s %10.1f us\n", "flood fill, whole plane (median)",
              medianNs(fillRepeats, [&] {
                colour = colour == 9 ? 5 : 9;
                plane.fillRegion(0, 0, colour);
              }) / 1e3);
  plane.clear(9);
  drawTableGrid(plane, 18);
  int cellColour = 0;
  std::printf("%-44s %10.2f us\n", "flood fill, one table cell (median)",
              medianNs(fillRepeats * 10, [&] {
                cellColour = cellColour == 0 ? 9 : 0;
                plane.fillRegion(97, 49, cellColour, 6);
              }) / 1e3);

  // The terminal: composing each frame, and the bytes sent for all of them.
  std::printf("%-44s %10.1f us\n", "compose the final screen's image (median)",
              medianNs(fillRepeats, [&] {
                TermImage image = composeImage(atEnd.screen, atEnd.plane, ImageOptions{25, false});
                (void)image;
              }) / 1e3);
  std::printf("%-44s %10.1f us\n", "render all the race's frames (median)",
              medianNs(smoke ? 1 : 21, [&] { rendererBytes(frames); }) / 1e3);
  printPictureFigures(smoke ? 1 : fillRepeats);

  const std::size_t bound = changedCellBytes(frames);
  const std::size_t ours = rendererBytes(frames);
  std::printf("\nframes: %zu, terminal %s, 80x25\n", frames.size(), kTerm);
  std::printf("%-44s %10zu bytes\n", "changed-cell bound", bound);
  std::printf("%-44s %10zu bytes  %5.2f x bound\n", "renderer sends", ours,
              static_cast<double>(ours) / static_cast<double>(bound));
  // The frames that follow a clear: the first, and the text-only redraw the
  // terminal is handed back with.
  Renderer first;
  Renderer plain(ColourMode::None);
  std::printf(
      "%-44s %10zu bytes\n", "  of which the first frame",
      first.frame(frames.front().image, frames.front().cursorRow, frames.front().cursorColumn)
          .size());
  const std::size_t inXterm = rendererBytes(frames, true);
  std::printf("%-44s %10zu bytes  %5.2f x bound\n", "  in xterm (its underline mended)", inXterm,
              static_cast<double>(inXterm) / static_cast<double>(bound));
  if (auto curses = cursesBytes(frames, kTerm)) {
    std::printf("%-44s %10zu bytes  %5.2f x bound\n", "ncurses sends", *curses,
                static_cast<double>(*curses) / static_cast<double>(bound));
    std::printf("%-44s %10.2f\n", "renderer / ncurses",
                static_cast<double>(ours) / static_cast<double>(*curses));
  } else {
    std::printf("ncurses: cannot set up %s\n", kTerm);
    ++failures;
  }
  std::printf("%-44s %10zu bytes\n", "the redraw at the hand-back (no colours)",
              plain.frame(withoutColours(frames.back().image), 1, 1).size());

  // A key to its frame: the program's logic, the image and the renderer's
  // bytes, beside ncurses drawing the same frames from their changed rows.
  const int keyRepeats = smoke ? 1 : 21;
  const double keyOurs = medianNs(keyRepeats, [] { keyToFrameNs(); });
  std::vector<double> cursesTimes;
  for (int i = 0; i < keyRepeats; ++i)
    if (auto ns = cursesChangedRowsNs(frames, kTerm)) cursesTimes.push_back(*ns);
  std::printf("\nkey -> frame over the race's %zu frames (median of %d races):\n", frames.size(),
              keyRepeats);
  std::printf("%-44s %10.1f us\n", "  the program, key to frame written", keyOurs / 1e3);
  const std::string journals = scratch.path.string() + "/journals";
  const double keyJournal = medianNs(keyRepeats, [&] { keyToFrameNs(journals); });
  std::printf("%-44s %10.1f us\n", "  ... keeping its journal", keyJournal / 1e3);
  if (!cursesTimes.empty()) {
    std::nth_element(cursesTimes.begin(), cursesTimes.begin() + cursesTimes.size() / 2,
                     cursesTimes.end());
    const double curses = cursesTimes[cursesTimes.size() / 2];
    std::printf("%-44s %10.1f us\n", "  ncurses, changed rows, wnoutrefresh+doupdate",
                curses / 1e3);
    std::printf("%-44s %10.2f\n", "key -> frame / ncurses", keyOurs / curses);
  }

  // The same, measured from outside in the real processes.
  failures += printColdKeyToFrame(scratch, smoke ? 1 : 5);

  // The real program in a pseudo-terminal.
  if (auto session = probeSession(TRIVEN_BINARY, scratch.path.string(), kTerm, waitSeconds)) {
    std::printf("\nthe program in a pseudo-terminal (%s):\n", TRIVEN_BINARY);
    std::printf("%-44s %10.3f ms over %.1f s, %ld wake-ups\n", "processor time, key wait",
                session->keyWaitCpuMs, session->waitSeconds, session->keyWaitWakeUps);
    std::printf("%-44s %10.3f ms over %.1f s, %ld wake-ups\n",
                "processor time, correction editor wait", session->editorWaitCpuMs,
                session->waitSeconds, session->editorWaitWakeUps);
    std::printf("%-44s %10.1f ms\n", "processor time, the race to its closing question",
                session->raceCpuMs);
    std::printf("%-44s %10ld kB\n", "peak resident memory (VmHWM)", session->peakResidentKb);
    if (!session->reachedEditor || session->exitStatus != 0) {
      std::printf("the race in the pseudo-terminal went astray (editor %s, exit status %d)\n",
                  session->reachedEditor ? "shown" : "not shown", session->exitStatus);
      ++failures;
    }
  } else {
    std::printf("cannot start %s in a pseudo-terminal\n", TRIVEN_BINARY);
    ++failures;
  }
  for (const bool answering : {true, false}) {
    const auto start =
        startFigures(TRIVEN_BINARY, scratch.path.string(), kTerm, answering, smoke ? 1 : 21);
    std::printf("%-44s %10.1f ms (its questions to the terminal at %.1f ms)\n",
                answering ? "start to the first question, terminal answering"
                          : "  ... terminal answering nothing (limit 100 ms)",
                start ? start->firstQuestionMs : -1, start ? start->askedMs : -1);
    if (!start) ++failures;
  }
#ifdef TRIVEN_HAVE_WINDOW
  failures += printWindowFigures(TRIVEN_BINARY, scratch.path.string(), atEnd, smoke, waitSeconds);
#endif
  return failures == 0 ? 0 : 1;
}
