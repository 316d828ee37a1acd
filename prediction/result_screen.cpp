#include "flow/race_steps.h"

// Placeholder until the prediction lands.
void runPrediction(Program&) {}
