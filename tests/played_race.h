// A race played through the scripted front-end in a fresh directory, with
// every frame the display would show handed to an observer.
#pragma once

#include "bench/race_script.h"
#include "console/console.h"
#include "flow/main_flow.h"
#include "machine/machine.h"
#include "scripted/scripted_frontend.h"
#include "tests/work_directory.h"

// Plays the keys `script` gives until they run out or the program ends;
// `frame` sees the screen and plane at each frame.
template <class Script>
void playRace(Script script, const ScriptedFrontend::FrameObserver& frame) {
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
}
