// The race being predicted and its runners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RaceConditions {
  float runnerCount = 0;
  std::int16_t racecourse = 0;
  float raceNumber = 0;
  std::int16_t raceClass = 0;
  std::int16_t distanceClass = 0;
  std::int16_t surface = 0;
  std::int16_t going = 0;
  float usePaperMarks = 0;
  float useOwnMarks = 0;
  float logEnabled = 0;
  float backgroundColour = 0;
  float titleColour = 0;
};

// One entry per horse number, 0 to roundToWhole(runnerCount); entry 0 is
// never used. Parallel columns, as the factors are asked column by column.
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

// The screen rows of a race below its table.
int bannerRow(const RaceConditions& race);   // roundToWhole(runnerCount + 4)
int promptRow(const RaceConditions& race);   // roundToWhole(runnerCount + 5)
int closingRow(const RaceConditions& race);  // roundToWhole(runnerCount + 6)
