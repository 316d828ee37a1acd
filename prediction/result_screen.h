// The prediction of one race below its entry table: the announcement, the
// scores, the marks and the picks, and the marks and picks in the log.
#pragma once

#include "flow/program.h"

// Prints the picks on the prompt row, segment by segment, each segment
// followed by its log form when the log is on.
void showPicks(Program& p);
