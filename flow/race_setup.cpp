#include "flow/race_steps.h"

// Placeholder until the race set-up dialogue lands: a race of five runners.
void setUpRace(Program& p) {
  p.race.runnerCount = 5;
  p.table = createRunnerTable(p.race.runnerCount);
}
