// A race played through the scripted front-end in a fresh directory, with
// every frame the display would show handed to an observer.
#pragma once

#include <filesystem>
#include <string>

#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "scripted/scripted_frontend.h"
#include "test_support/race_script.h"
#include "test_support/work_directory.h"

// What a race leaves when its keys run out or the program ends: the screen
// and plane as they stand, and the log it wrote (empty when none).
struct PlayedRace {
  TextScreen screen;
  GraphicPlane plane;
  std::string log;
};

// Plays the keys `script` gives until they run out or the program ends;
// `frame` (when given) sees the screen and plane at each frame.
template <class Script>
PlayedRace playRace(Script script, const ScriptedFrontend::FrameObserver& frame = {}) {
  WorkDirectory dir;
  ScriptedFrontend frontend;
  script(frontend);
  frontend.onFrame(frame);
  Machine machine(frontend);
  Console console(machine);
  try {
    runMainFlow(console);
  } catch (const ScriptEnded&) {
  }
  PlayedRace played{machine.screen(), machine.plane(), {}};
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().ends_with("RZ.TXT"))
      played.log = dir.read(e.path().filename().string());
  return played;
}
