#include "flow/race_steps.h"

// Placeholders until the data entry lands.
void enterRunnerData(Program&) {}
void askCorrection(Program&) {}
