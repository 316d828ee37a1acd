// Every runner's score: the weighted sum of its factors, divided by a pace
// divisor that depends on its running style, the racecourse and the field.
#pragma once

#include "race/race_model.h"

// Running-style codes as the table stores them.
namespace style {
inline constexpr float kFrontRunner = 5;
inline constexpr float kStalker = 4;
inline constexpr float kCloser = 3;
inline constexpr float kDeepCloser = 2;
inline constexpr float kVersatile = 1;
}  // namespace style

// How many runners of each style the field holds.
struct StyleCounts {
  int frontRunners = 0;
  int stalkers = 0;
  int closers = 0;
  int deepClosers = 0;
};

// The runner's sum before the divisor: the common terms, then the mark,
// heavy-going and class terms, each stored as a float.
float scoreSum(const RaceConditions& race, const RunnerTable& table, int horse);

StyleCounts countStyles(const RaceConditions& race, const RunnerTable& table);

// The divisor of a runner of this style: the base by style and racecourse,
// less the pace adjustments for the field.
float paceDivisorFor(const RaceConditions& race, const StyleCounts& counts, float runningStyle);

// Leaves score and paceDivisor of horses 1 to runnerCount final; entry 0 stays.
void computeScores(const RaceConditions& race, RunnerTable& table);
