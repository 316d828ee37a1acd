/*
 * Sizes the runner table from a runner count that may be fractional and sets its starting values.
 * Rounding the count gives the entries, rounding it down gives the runners, so a last entry can
 * stay at zero.
 */
#include "race/race_model.h"

#include <algorithm>
#include <cmath>

#include "console/values.h"
#include "race/runner_fields.h"

int lastHorseNumber(float runnerCount) {
  return std::clamp(static_cast<int>(std::floor(static_cast<double>(runnerCount))), 0, 99);
}

RunnerTable createRunnerTable(float runnerCount) {
  RunnerTable t;
  auto entries = static_cast<std::size_t>(std::clamp(roundToWhole(runnerCount), 0, 99)) + 1;
  // Every factor of the field table starts at 1 for a runner, and so do the
  // score and its divisor.
  std::vector<std::vector<float> RunnerTable::*> atOne{&RunnerTable::score,
                                                       &RunnerTable::paceDivisor};
  // A column named in the field table gets its entries through this list; the columns outside it
  // are sized one by one below.
  for (const FieldFacts& f : runnerFields()) atOne.push_back(f.column);
  for (auto column : atOne) (t.*column).assign(entries, 0.0f);
  t.horseNumber.assign(entries, 0.0f);
  t.rank.assign(entries, 0.0f);
  t.mark.assign(entries, std::string());
  for (int i = 1; i <= lastHorseNumber(runnerCount) && static_cast<std::size_t>(i) < entries; ++i) {
    auto n = static_cast<std::size_t>(i);
    for (auto column : atOne) (t.*column)[n] = 1.0f;
    t.horseNumber[n] = static_cast<float>(i);
    t.rank[n] = static_cast<float>(i);
  }
  return t;
}
