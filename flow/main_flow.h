// The main flow: title, display and log questions, one race, the closing
// question, and the restart or the end.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "machine/clock.h"

// How a run ended: the user's end, the break key, the display gone, or an
// end the front-end asked for (see machine/ways_out.h).
enum class RunOutcome { Finished, Broken, HungUp, EndRequested };

struct RaceState;
// Called with the state of a race once its picks are shown (tests and fuzzing
// look at it there).
using RaceObserver = std::function<void(const RaceState&)>;

// Runs the program until the user ends it or breaks it off. A log that
// cannot be opened or written throws LogFileError (after closing the log).
RunOutcome runMainFlow(Console& console, const RaceObserver& onPrediction = {});

// The log's name for a date: yymmdd followed by "RZ.TXT".
std::string logFileName(const DateTime& date);
