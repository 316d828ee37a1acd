// The steps of one race, in the order the main flow runs them.
#pragma once

#include "flow/program.h"

// The mark questions, the runner count, the race conditions and the entry
// screen with its header line (also to the log).
void setUpRace(Program& p);
// The entry table and the data entry of every runner.
void enterRunnerData(Program& p);
// The correction question, and the correction editor on yes.
void askCorrection(Program& p);
// Scores, ranking, marks and picks, to the screen and the log.
void runPrediction(Program& p);
