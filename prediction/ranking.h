// The runners' places by score, and the prediction marks of the leaders.
#pragma once

#include <string>

#include "race/run.h"

// Places 1 (highest score) to runnerCount, found only by exchanging rank
// values: runnerCount passes that put a higher score before a lower one,
// then one pass that puts the smaller horse number first among equal scores.
// Expects rank(i) = i on entry, as a new table has it.
void rankRunners(const RaceConditions& race, RunnerTable& table);

// The mark of a place in a field of runnerCount: "◎", "○", "▲", "△" or empty.
const std::string& markForPlace(float place, float runnerCount);

// Stores every runner's mark and the horse numbers of places 1 to 7 in
// rankedHorse, and prints each mark at column 75 of its runner's row.
void markRunners(Console& c, RaceState& s);
