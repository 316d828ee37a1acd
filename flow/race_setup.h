// The race set-up dialogue: the mark questions, the runner count, the race
// conditions and the entry screen with its header line (also to the log).
#pragma once

#include "race/run.h"

void setUpRace(ProgramRun& run);
