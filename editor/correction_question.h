// The question whether to correct the table, asked after the data entry and
// again after each visit to the correction editor.
#pragma once

#include "race/run.h"

// Asks "データ修正をしますか？(Y/N)" on the prompt row until the answer is no;
// each yes runs the correction editor.
void askCorrection(Console& c, RaceState& s);
