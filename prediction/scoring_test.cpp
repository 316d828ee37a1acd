#include "prediction/scoring.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// One runner's factors, in the order of the table's columns.
struct Runner {
  float weight, pedigree, jumping, courseAptitude, distanceAptitude, runningStyle, placeRate,
      jockey, training, heavyAptitude, paperMark = 1, ownMark = 1;
};

// A race stated by its codes, as the cases below give them.
RaceConditions raceOf(float runnerCount, std::int16_t racecourse, std::int16_t raceClass,
                      std::int16_t surface, std::int16_t going, bool paper = false,
                      bool own = false) {
  RaceConditions race;
  race.runnerCount = runnerCount;
  race.racecourse = Racecourse{racecourse};
  race.raceNumber = 1;
  race.raceClass = RaceClass{raceClass};
  race.distanceClass = DistanceClass::from1700To2000m;
  race.surface = Surface{surface};
  race.going = Going{going};
  race.usePaperMarks = paper;
  race.useOwnMarks = own;
  return race;
}

void put(RunnerTable& t, int horse, const Runner& r) {
  auto i = static_cast<std::size_t>(horse);
  t.weight[i] = r.weight;
  t.pedigree[i] = r.pedigree;
  t.jumping[i] = r.jumping;
  t.courseAptitude[i] = r.courseAptitude;
  t.distanceAptitude[i] = r.distanceAptitude;
  t.runningStyle[i] = r.runningStyle;
  t.placeRate[i] = r.placeRate;
  t.jockey[i] = r.jockey;
  t.training[i] = r.training;
  t.heavyAptitude[i] = r.heavyAptitude;
  t.paperMark[i] = r.paperMark;
  t.ownMark[i] = r.ownMark;
}

// A field of versatile runners of weight 55, every grade at 1.
RunnerTable plainField(float runnerCount) {
  RunnerTable t = createRunnerTable(runnerCount);
  for (int horse = 1; horse <= lastHorseNumber(runnerCount); ++horse)
    t.weight[static_cast<std::size_t>(horse)] = 55;
  return t;
}

// A field whose runners have these styles, in horse-number order.
RunnerTable fieldOfStyles(const std::vector<float>& styles) {
  RunnerTable t = plainField(static_cast<float>(styles.size()));
  for (std::size_t i = 0; i < styles.size(); ++i) t.runningStyle[i + 1] = styles[i];
  return t;
}

// Divisors, each derived by hand from the float constants: the subtraction
// is made in double from the float divisor and the float 0.1 or 0.2.
constexpr float k201 = 0x1.41999ap+4f;        // 20.1f
constexpr float k199 = 0x1.3e6666p+4f;        // 19.9f
constexpr float k197 = 0x1.3b3334p+4f;        // 19.7f
constexpr float k201less01 = 0x1.4p+4f;       // 20.1f - 0.1f gives exactly 20
constexpr float k199less01 = 0x1.3cccccp+4f;  // 19.9f - 0.1f
constexpr float k199less02 = 0x1.3b3332p+4f;  // 19.9f - 0.2f, just below 19.7f
constexpr float k201less02 = k199;            // 20.1f - 0.2f lands on 19.9f
constexpr float k201less01less01 = k199;      // and so does 20.1f - 0.1f - 0.1f

TEST(Scoring, WorkedExampleBitForBit) {
  // Class 3 at racecourse 1 on good turf, no marks: a closer.
  RaceConditions race = raceOf(5, 1, 3, 1, 1);
  RunnerTable t = plainField(5);
  put(t, 1, {55, 1, 1, 4, 3, 3, 2, 5, 3, 1});
  computeScores(race, t);
  // Common sum 13.65 stored as 0x1.b4ccccp+3; the class term 5 × 0.1 gives
  // 14.15 as 0x1.c4ccccp+3; divided by 19.9f (0x1.3e6666p+4) in float.
  EXPECT_EQ(t.paceDivisor[1], k199);
  EXPECT_EQ(t.score[1], 0x1.6c0f7p-1f);
  EXPECT_NEAR(t.score[1], 0.71106, 0.000005);
}

TEST(Scoring, ConditionalTermsBitForBit) {
  // Each case puts the runner as horse 1 of a field of five whose other
  // runners are versatile, so no pace rule applies. The expected scores were
  // derived by hand step by step: the common sum in double stored as float,
  // each later term added in double to the stored float and stored again,
  // then the float division. Most cases come out differently when the
  // common sum is accumulated in float, or the two marks are netted at 0.4.
  struct Case {
    const char* what;
    RaceConditions race;
    Runner runner;
    float divisor;
    float score;
  } cases[] = {
      {"newspaper only, heavy dirt, maiden class",
       raceOf(5, 1, 1, 2, 3, 1, 0),
       {55, 3, 1, 5, 4, 1, 1, 1, 2, 3, 1, 3},
       k197,
       0x1.81f3p-1f},
      {"both marks, steeplechase on good turf",
       raceOf(5, 1, 5, 1, 1, 1, 1),
       {51, 1, 1, 4, 2, 1, 3, 4, 3, 2, 5, 4},
       k197,
       0x1.bdb9d2p-1f},
      {"own marks only, slightly heavy turf (no heavy term), class 2",
       raceOf(5, 2, 2, 1, 2, 0, 1),
       {59, 3, 3, 4, 5, 3, 2, 3, 1, 2, 5, 2},
       k201,
       0x1.98d5f6p-1f},
      {"no marks, good dirt (no heavy term), open class",
       raceOf(5, 2, 4, 2, 1),
       {58, 3, 3, 5, 1, 4, 2, 5, 3, 2, 1, 1},
       k199,
       0x1.93f09p-1f},
      {"both marks, bad dirt, class 3",
       raceOf(5, 2, 3, 2, 4, 1, 1),
       {63, 3, 2, 1, 3, 3, 1, 4, 2, 1, 3, 4},
       k201,
       0x1.752c96p-1f},
      // These two also tell the float constants from their decimal values.
      {"newspaper only, bad going on turf, maiden class",
       raceOf(5, 1, 1, 1, 4, 1, 0),
       {65, 1, 2, 5, 1, 1, 5, 2, 1, 1, 4, 4},
       k197,
       0x1.6a8ef2p-1f},
      {"own marks only, slightly heavy dirt, class 3",
       raceOf(5, 2, 3, 2, 2, 0, 1),
       {52, 3, 3, 1, 1, 3, 4, 5, 4, 3, 5, 1},
       k201,
       0x1.9f343ap-1f},
  };
  for (const Case& c : cases) {
    RunnerTable t = plainField(5);
    put(t, 1, c.runner);
    computeScores(c.race, t);
    EXPECT_EQ(t.paceDivisor[1], c.divisor) << c.what;
    EXPECT_EQ(t.score[1], c.score) << c.what;
  }
}

TEST(Scoring, UnaskedFactorsStillAddTheirConstant) {
  // A maiden race on good turf without marks: every grade at 1 and weight 60
  // gives 2 + 0.5 + 0.5 + 0.6 + 0.7 + 0.4 + 0.5 + 0.7 + 0.5 = 6.4, over 19.7.
  RaceConditions race = raceOf(5, 1, 1, 1, 1);
  RunnerTable t = plainField(5);
  t.weight[2] = 60;
  // Marks that are not used change nothing, whatever they hold.
  t.paperMark[3] = 5;
  t.ownMark[3] = 5;
  computeScores(race, t);
  const double sum =
      2.0 + 0.5 + 0.5 + double(0.6f) + double(0.7f) + double(0.4f) + 0.5 + double(0.7f) + 0.5;
  EXPECT_EQ(t.score[2], static_cast<float>(sum) / 19.7f);
  EXPECT_EQ(t.score[3], t.score[1]);
  EXPECT_EQ(t.score[0], 0.0f);  // entry 0 is left alone
  EXPECT_EQ(t.paceDivisor[0], 0.0f);
}

TEST(Scoring, BaseDivisorByStyleAndRacecourse) {
  struct Case {
    std::int16_t racecourse;
    float style;
    float divisor;
  } cases[] = {
      {1, 1, k197}, {1, 3, k199},  {1, 4, k199},  {1, 5, k201},  {1, 2, k201}, {2, 4, k199},
      {3, 3, k201}, {4, 4, k199},  {7, 4, k199},  {8, 5, k201},  {5, 5, k199}, {6, 4, k201},
      {9, 5, k199}, {10, 1, k197}, {10, 5, k199}, {10, 3, k201},
  };
  // Counts that trigger no pace rule.
  const StyleCounts none{0, 0, 0, 0};
  for (const Case& c : cases) {
    RaceConditions race = raceOf(5, c.racecourse, 2, 1, 1);
    EXPECT_EQ(paceDivisorFor(race, none, c.style), c.divisor)
        << "racecourse " << c.racecourse << " style " << c.style;
  }
}

TEST(Scoring, PaceRulesOnWholeFields) {
  struct Case {
    const char* what;
    std::int16_t racecourse;
    std::vector<float> styles;
    std::vector<float> divisors;
  } cases[] = {
      {"12 runners, one front-runner, two stalkers, a closer, two deep closers: A and C",
       2,
       {5, 4, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1},
       {k201less02, k199less01, k199less01, k201, k201less01, k201less01, k197, k197, k197, k197,
        k197, k197}},
      {"the same make-up in 11 runners: no rule C",
       2,
       {5, 4, 4, 3, 2, 2, 1, 1, 1, 1, 1},
       {k201less02, k199less01, k199less01, k201, k201, k201, k197, k197, k197, k197, k197}},
      {"two front-runners at Fuchu in 12: B for closers and deep closers, C on top",
       1,
       {5, 5, 4, 4, 4, 3, 2, 1, 1, 1, 1, 1},
       {k201, k201, k199, k199, k199, k199less01, k201less01less01, k197, k197, k197, k197, k197}},
      {"one front-runner and five stalkers: B, not A",
       4,
       {5, 4, 4, 4, 4, 4, 3, 2},
       {k201, k199, k199, k199, k199, k199, k201less01, k201less01}},
      {"one front-runner and three stalkers: neither A nor B",
       4,
       {5, 4, 4, 4, 3, 2},
       {k201, k199, k199, k199, k201, k201}},
      {"a lone front-runner at Kokura drops below a versatile runner",
       10,
       {5, 1, 3, 2, 4},
       {k199less02, k197, k201, k201, k201less01}},
      {"12 runners with four closers: no rule C",
       3,
       {3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1},
       {k201, k201, k201, k201, k201, k201, k197, k197, k197, k197, k197, k197}},
      {"12 runners with three deep closers: no rule C",
       3,
       {3, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
       {k201, k201, k201, k201, k197, k197, k197, k197, k197, k197, k197, k197}},
  };
  for (const Case& c : cases) {
    RaceConditions race = raceOf(static_cast<float>(c.styles.size()), c.racecourse, 2, 1, 1);
    RunnerTable t = fieldOfStyles(c.styles);
    const RunnerTable before = t;
    computeScores(race, t);
    for (std::size_t i = 0; i < c.divisors.size(); ++i) {
      EXPECT_EQ(t.paceDivisor[i + 1], c.divisors[i]) << c.what << ", horse " << i + 1;
      // Every runner has the same sum, so the score is the sum over the divisor.
      EXPECT_EQ(t.score[i + 1], scoreSum(race, before, 1) / c.divisors[i])
          << c.what << ", horse " << i + 1;
    }
  }
}

TEST(Scoring, MaidenAndSteeplechaseFieldsAreAllVersatile) {
  // Running style is not asked: every runner keeps code 1 and 19.7, also in
  // a field large enough for rule C.
  for (const std::int16_t raceClass : {std::int16_t{1}, std::int16_t{5}}) {
    RaceConditions race = raceOf(12, 1, raceClass, 1, 1);
    RunnerTable t = plainField(12);
    computeScores(race, t);
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(t.paceDivisor[i], k197) << raceClass;
  }
}

TEST(Scoring, FractionalFieldCountsOnlyWholeHorseNumbers) {
  // 13.5 runners: horses 1 to 13, and the table's entry 14 is no runner.
  RaceConditions race = raceOf(13.5f, 2, 2, 1, 1);
  RunnerTable t = createRunnerTable(13.5f);
  ASSERT_EQ(t.size(), 15u);
  const std::vector<float> styles{5, 4, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1};
  for (std::size_t i = 0; i < styles.size(); ++i) {
    t.weight[i + 1] = 55;
    t.runningStyle[i + 1] = styles[i];
  }
  t.runningStyle[14] = 5;  // counted, it would make two front-runners
  computeScores(race, t);
  EXPECT_EQ(t.paceDivisor[1], k201less02);  // still the lone front-runner
  EXPECT_EQ(t.paceDivisor[5], k201less01);  // rule C
  EXPECT_EQ(t.score[14], 0.0f);
}

}  // namespace
