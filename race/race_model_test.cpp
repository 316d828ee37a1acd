/*
 * Checks how a fractional runner count shapes the table, and how a typed letter becomes a stored
 * grade or a displayed label. The letter tests take their accept texts from the field table, so
 * they also cover the link between fields and scales.
 */
#include "race/race_model.h"

#include <gtest/gtest.h>

#include "machine/sjis.h"
#include "race/grades.h"
#include "race/runner_fields.h"

namespace {

TEST(RunnerTable, EntriesAndInitialValuesFollowTheRunnerCount) {
  // 5.5 and 6.5 both give 7 entries, since a half rounds to the even number 6, yet they have 5 and
  // 6 runners.
  struct Case {
    float runnerCount;
    std::size_t entries;
    int lastHorse;
  } cases[] = {{5, 6, 5}, {18, 19, 18}, {5.5f, 7, 5}, {6.5f, 7, 6}, {17.6f, 19, 17}};
  for (const Case& c : cases) {
    RunnerTable t = createRunnerTable(c.runnerCount);
    ASSERT_EQ(t.size(), c.entries) << c.runnerCount;
    for (const auto* column :
         {&t.weight, &t.pedigree, &t.jumping, &t.courseAptitude, &t.distanceAptitude,
          &t.runningStyle, &t.placeRate, &t.jockey, &t.training, &t.paperMark, &t.ownMark,
          &t.heavyAptitude, &t.score, &t.paceDivisor}) {
      ASSERT_EQ(column->size(), c.entries);
      for (std::size_t i = 1; i < c.entries; ++i)
        EXPECT_EQ((*column)[i], static_cast<int>(i) <= c.lastHorse ? 1.0f : 0.0f)
            << c.runnerCount << " entry " << i;
    }
    for (std::size_t i = 1; i < c.entries; ++i) {
      float expected = static_cast<int>(i) <= c.lastHorse ? static_cast<float>(i) : 0.0f;
      EXPECT_EQ(t.horseNumber[i], expected);
      EXPECT_EQ(t.rank[i], expected);
      EXPECT_EQ(t.mark[i], "");
    }
  }
}

TEST(GradeScales, BothCasesOfEveryLetter) {
  const char* letters = "ABCDE";
  const float five[] = {5, 4, 3, 2, 1};
  const float three[] = {3, 2, 1};
  for (int i = 0; i < 5; ++i) {
    // A small letter lies 32 above its capital in ASCII. On fiveGrade, A is at position 4 and a at
    // 9; both leave 4 modulo 5, and adding 1 gives 5.
    for (char key : {letters[i], static_cast<char>(letters[i] + 32)}) {
      const Key k(1, key);
      EXPECT_TRUE(accepts(factsOf(Field::jockey).acceptText, k));
      EXPECT_TRUE(accepts(labelOrder, k));
      EXPECT_EQ(gradeValue(fiveGrade, k), five[i]) << key;
      EXPECT_EQ(accepts(factsOf(Field::pedigree).acceptText, k), i < 3) << key;
      if (i < 3) {
        EXPECT_EQ(gradeValue(threeGrade, k), three[i]) << key;
      }
    }
  }
  // The empty key and AB both occur in the accept text as substrings, so a plain substring search
  // would wrongly take them.
  for (const Key& k : {Key("F"), Key(" "), Key("1"), Key(""), Key("AB"), keys::kOther})
    EXPECT_FALSE(accepts(factsOf(Field::jockey).acceptText, k));
}

TEST(LabelTexts, EachLetterPicksItsLabel) {
  struct Case {
    const LabelText& labels;
    const char* a;
    const char* e;
  } cases[] = {{styleLabels(), "逃げ", "自在"},
               {rateLabels(), "5割上", "2割未"},
               {trendLabels(), "↑", "↓"},
               {markLabels(), "◎", "…"}};
  for (const Case& c : cases) {
    EXPECT_EQ(sjis::toUtf8(labelFor(c.labels, "a")), c.a);
    EXPECT_EQ(sjis::toUtf8(labelFor(c.labels, "A")), c.a);
    EXPECT_EQ(sjis::toUtf8(labelFor(c.labels, "e")), c.e);
    // A label's bytes equal its screen columns, because a full-width Shift-JIS character takes two
    // of each.
    EXPECT_EQ(static_cast<int>(labelAt(c.labels, 2).size()), c.labels.cells);
  }
  EXPECT_EQ(sjis::toUtf8(labelFor(rateLabels(), "d")), "2割上");
}

}  // namespace
