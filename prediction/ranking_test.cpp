/*
 * Checks the ranking of runners by score, the table of prediction marks, and how those marks are
 * printed and recorded. The ranking cases work on a bare table and compare fixed fields with
 * places written out, and random fields with places found by counting. The fixture cases follow
 * the order a prediction needs: state the race, fill in the scores, rank, then mark, since the
 * marks depend on the places. Entry 0 of the table's columns is no runner, so a horse number
 * serves directly as an index.
 */
#include "prediction/ranking.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "machine/sjis.h"
#include "test_support/race_fixture.h"

namespace {

// A table whose horses 1, 2, ... hold these scores.
RunnerTable withScores(const std::vector<float>& scores) {
  RunnerTable t = createRunnerTable(static_cast<float>(scores.size()));
  for (std::size_t i = 0; i < scores.size(); ++i) t.score[i + 1] = scores[i];
  return t;
}

// Sets the field size alone, because places follow from score and horse number and no other race
// condition.
RaceConditions fieldOf(std::size_t runners) {
  RaceConditions race;
  race.runnerCount = static_cast<float>(runners);
  return race;
}

// Skips entry 0, so element i is the place of horse i + 1. It copies the whole rest of the column,
// which equals the field only for a whole number of runners.
std::vector<float> ranksOf(const RunnerTable& t) {
  return std::vector<float>(t.rank.begin() + 1, t.rank.end());
}

// Ranks are listed by horse, not by place. In "ties below the top" horse 1 (.9) is first, horses 3
// and 5 (.7) take 2 and 3, and horses 2, 4 and 6 (.5) take 4, 5 and 6, giving {1, 4, 2, 5, 3, 6}.
TEST(Ranking, PlacesByScoreWithTiesToTheSmallerHorseNumber) {
  struct Case {
    const char* what;
    std::vector<float> scores;
    std::vector<float> ranks;
  } cases[] = {
      {"all equal", {.7f, .7f, .7f, .7f, .7f, .7f}, {1, 2, 3, 4, 5, 6}},
      {"falling with the horse number", {.9f, .8f, .7f, .6f, .5f}, {1, 2, 3, 4, 5}},
      {"rising with the horse number", {.5f, .6f, .7f, .8f, .9f}, {5, 4, 3, 2, 1}},
      {"two share the top", {.6f, .8f, .7f, .8f, .5f}, {4, 1, 3, 2, 5}},
      {"ties below the top", {.9f, .5f, .7f, .5f, .7f, .5f}, {1, 4, 2, 5, 3, 6}},
      {"scores one float step apart",
       {0x1.6c0f7p-1f, 0x1.6c0f72p-1f, 0x1.6c0f7p-1f, 0x1.6c0f6ep-1f, 0x1.6c0f72p-1f},
       {3, 1, 4, 5, 2}},
  };
  for (const Case& c : cases) {
    RunnerTable t = withScores(c.scores);
    rankRunners(fieldOf(c.scores.size()), t);
    EXPECT_EQ(ranksOf(t), c.ranks) << c.what;
  }
}

TEST(Ranking, AgreesWithCountingOnRandomFields) {
  // A place is 1 + the runners scoring higher + the runners scoring the
  // same with a smaller horse number; few distinct scores make many ties.
  std::mt19937 random(1995);
  // The fixed seed, and plain remainders instead of a library distribution, give the same 2000
  // fields on every run, so a reported trial number can be reproduced.
  for (int trial = 0; trial < 2000; ++trial) {
    // Gives 5 to 18 runners.
    const std::size_t runners = 5 + random() % 14;
    const auto distinct = 1 + random() % 6;
    std::vector<float> scores;
    for (std::size_t i = 0; i < runners; ++i)
      scores.push_back(0.6f + 0.05f * static_cast<float>(random() % distinct));
    RunnerTable t = withScores(scores);
    rankRunners(fieldOf(runners), t);
    for (std::size_t i = 0; i < runners; ++i) {
      float expected = 1;
      for (std::size_t j = 0; j < runners; ++j)
        if (scores[j] > scores[i] || (scores[j] == scores[i] && j < i)) ++expected;
      ASSERT_EQ(t.rank[i + 1], expected) << "trial " << trial << ", horse " << i + 1;
    }
  }
}

TEST(Ranking, MarkTableByFieldSize) {
  const std::string O = SJ("◎"), W = SJ("○"), T = SJ("▲"), D = SJ("△"), N;
  struct Case {
    float runnerCount;
    std::vector<std::string> marksByPlace;  // places 1 to 8
  } cases[] = {
      {5, {O, W, T, D, N, N, N, N}},    {6, {O, W, T, D, D, N, N, N}},
      {8, {O, W, T, D, D, N, N, N}},    {9, {O, W, T, D, D, D, N, N}},
      {10, {O, W, T, D, D, D, N, N}},   {11, {O, W, T, D, D, D, D, N}},
      {18, {O, W, T, D, D, D, D, N}},   {5.5f, {O, W, T, D, D, N, N, N}},
      {8.5f, {O, W, T, D, D, D, N, N}}, {10.5f, {O, W, T, D, D, D, D, N}},
  };
  for (const Case& c : cases)
    for (std::size_t place = 1; place <= 8; ++place)
      EXPECT_EQ(markForPlace(static_cast<float>(place), c.runnerCount), c.marksByPlace[place - 1])
          << c.runnerCount << " runners, place " << place;
  for (float place : {9.0f, 12.0f, 18.0f}) EXPECT_EQ(markForPlace(place, 18), N);
}

using MarkRunnersTest = RaceFixture;

TEST_F(MarkRunnersTest, MarksGoToColumn75OfEachRunnersRow) {
  stateRace(6);
  // By score the order is horse 2, 4, 6, 3, 1, 5. Six runners get five marks, so horse 5 in sixth
  // place has none; its row is 5 + 3 = 8.
  const std::vector<float> scores{.5f, .9f, .6f, .8f, .4f, .7f};
  for (std::size_t i = 0; i < scores.size(); ++i) state.table.score[i + 1] = scores[i];
  // An unmarked runner's Comp cell keeps what it showed.
  console.placeCursor(8, 75);
  console.printText("xx");
  rankRunners(state.race, state.table);
  markRunners(console, state);

  const std::string marks[] = {"△", "◎", "△", "○", "", "▲"};
  for (int horse = 1; horse <= 6; ++horse) {
    const std::string& mark = marks[horse - 1];
    if (horse == 5)
      EXPECT_EQ(row(8), at(75, "xx"));
    else
      EXPECT_EQ(row(horse + 3), at(75, mark)) << horse;
    EXPECT_EQ(state.table.mark[static_cast<std::size_t>(horse)], sjis::literal(mark)) << horse;
  }
  // Indexed by place: entry 0 is unused, and entry 7 stays 0 because six runners have no seventh
  // place.
  EXPECT_EQ(state.rankedHorse, (std::array<float, 8>{0, 2, 4, 6, 3, 1, 5, 0}));
}

TEST_F(MarkRunnersTest, PlacesWithoutAMarkAreStillRecorded) {
  stateRace(5);
  for (std::size_t i = 1; i <= 5; ++i) state.table.score[i] = 0.5f + 0.01f * static_cast<float>(i);
  rankRunners(state.race, state.table);
  markRunners(console, state);
  // Horse 1 is fifth: recorded, but no mark and nothing printed.
  EXPECT_EQ(state.rankedHorse, (std::array<float, 8>{0, 5, 4, 3, 2, 1, 0, 0}));
  EXPECT_EQ(state.table.mark[1], "");
  EXPECT_EQ(row(4), pad(""));
  EXPECT_EQ(row(5), at(75, "△"));
  EXPECT_EQ(row(8), at(75, "◎"));
}

TEST_F(MarkRunnersTest, EighteenRunnersLeaveElevenUnmarked) {
  stateRace(18);
  // 1/i falls strictly, so horse i takes place i and the 7 marks of a field over 10 go to horses 1
  // to 7.
  for (std::size_t i = 1; i <= 18; ++i) state.table.score[i] = 1.0f / static_cast<float>(i);
  rankRunners(state.race, state.table);
  markRunners(console, state);
  int unmarked = 0;
  for (std::size_t i = 1; i <= 18; ++i) unmarked += state.table.mark[i].empty() ? 1 : 0;
  EXPECT_EQ(unmarked, 11);
  for (std::size_t i = 8; i <= 18; ++i) EXPECT_EQ(state.table.mark[i], "") << i;
  EXPECT_EQ(state.table.mark[7], SJ("△"));
  EXPECT_EQ(row(10), at(75, "△"));
  EXPECT_EQ(row(11), pad(""));
  EXPECT_EQ(state.rankedHorse, (std::array<float, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
