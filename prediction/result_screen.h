// The prediction of one race below its entry table: the announcement, the
// scores, the marks and the picks, and the marks and picks in the log.
#pragma once

#include "race/run.h"

// Scores, ranking, marks and picks, to the screen and the log.
void runPrediction(ProgramRun& run);

// Prints the picks on the prompt row, segment by segment, each segment
// followed by its log form when the log is on.
void showPicks(ProgramRun& run);
