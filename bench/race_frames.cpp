/*
 * Runs the program's main flow on a scripted frontend that supplies the race's keys, composing a
 * picture at each key wait through a callback. The callback is installed before the flow starts;
 * the closing picture and planes are read from the machine afterwards.
 */
#include "bench/race_frames.h"

#include "console/console.h"
#include "machine/machine.h"
#include "test_support/race_script.h"

RaceRun playBenchmarkRace(std::vector<Frame>* frames, Planes* last, int rows) {
  ScriptedFrontend frontend;
  scriptBenchmarkRace(frontend);
  if (frames != nullptr) {
    frontend.onFrame(
        [frames, rows](const TextScreen& screen, const GraphicPlane& plane, FrameCause cause) {
          // The frames of the key waits, as the benchmark has always counted them.
          if (cause != FrameCause::KeyWait) return;
          frames->push_back(Frame{composeImage(screen, plane, ImageOptions{rows, false}),
                                  screen.cursorRow(), screen.cursorColumn()});
        });
  }
  Machine machine(frontend);
  Console console(machine);
  RaceRun run;
  try {
    run.outcome = runMainFlow(console);
  } catch (const ScriptEnded&) {
    // The exception ends the flow before `outcome` is assigned, so it keeps its default Broken;
    // the closing picture is still taken.
    run.scriptEnded = true;
  }
  run.keysLeft = frontend.keysLeft();
  // The program's last words show too, as on a terminal.
  if (frames != nullptr)
    frames->push_back(
        Frame{composeImage(machine.screen(), machine.plane(), ImageOptions{rows, false}),
              machine.screen().cursorRow(), machine.screen().cursorColumn()});
  if (last != nullptr) *last = Planes{machine.screen(), machine.plane()};
  return run;
}
