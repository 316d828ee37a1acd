// The race being predicted and its runners.
#pragma once

#include <string>
#include <vector>

#include "race/race_codes.h"

// The runner count and the race number stay single-precision reals, because
// the program takes them as typed (5.5 runners, race 2.5) and computes its
// rows, loops and printed numbers from them.
struct RaceConditions {
  float runnerCount = 0;
  Racecourse racecourse{};
  float raceNumber = 0;
  RaceClass raceClass{};
  DistanceClass distanceClass{};
  Surface surface{};
  Going going{};
  bool usePaperMarks = false;
  bool useOwnMarks = false;
  bool logEnabled = false;
  // The colour numbers the display question chose.
  int backgroundColour = 0;
  int titleColour = 0;
};

// One entry per horse number, 0 to roundToWhole(runnerCount); entry 0 is
// never used. Parallel columns, as the factors are asked column by column.
// Every column but the mark holds single-precision reals: the scoring's
// arithmetic is made on them, and the horse numbers and places are compared
// and printed as the same reals.
struct RunnerTable {
  std::vector<float> horseNumber;
  std::vector<float> weight;
  std::vector<float> pedigree;
  std::vector<float> jumping;
  std::vector<float> courseAptitude;
  std::vector<float> distanceAptitude;
  std::vector<float> runningStyle;
  std::vector<float> placeRate;
  std::vector<float> jockey;
  std::vector<float> training;
  std::vector<float> paperMark;
  std::vector<float> ownMark;
  std::vector<float> heavyAptitude;
  std::vector<float> score;
  std::vector<float> paceDivisor;
  std::vector<float> rank;
  std::vector<std::string> mark;

  // Number of entries, horse number 0 included.
  std::size_t size() const { return horseNumber.size(); }
};

// A table for the runner count: entries 0 to roundToWhole(runnerCount), and
// every horse number i <= runnerCount with its initial values (horseNumber
// and rank i, every factor 1, no mark).
RunnerTable createRunnerTable(float runnerCount);

// The horse numbers of a race: 1 to the last whole number not above runnerCount.
int lastHorseNumber(float runnerCount);
