#include "race/runner_fields.h"

#include <gtest/gtest.h>

#include <set>

#include "race/column_set.h"

namespace {

TEST(RunnerFields, TheTableHoldsEveryFieldOnceInItsOrder) {
  RunnerTable table = createRunnerTable(3);
  std::set<const std::vector<float>*> columns;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const FieldFacts& f = runnerFields()[i];
    EXPECT_EQ(static_cast<std::size_t>(f.field), i) << f.name;
    EXPECT_FALSE(f.prompt.empty()) << f.name;
    EXPECT_FALSE(f.reentryPrompt.empty()) << f.name;
    EXPECT_FALSE(f.marker.empty()) << f.name;
    // A grade field takes keys through a scale; only the weight has none.
    EXPECT_EQ(f.scale == nullptr, f.field == Field::weight) << f.name;
    EXPECT_EQ(f.acceptText.empty(), f.field == Field::weight) << f.name;
    columns.insert(&(table.*f.column));
  }
  EXPECT_EQ(columns.size(), kFieldCount);
}

TEST(RunnerFields, EachColumnSetFillsItsDataColumnsFromOneWithoutGaps) {
  const struct {
    ColumnSet set;
    int columns;
  } sets[] = {{ColumnSet::MaidenColumns, 8},
              {ColumnSet::RegularColumns, 10},
              {ColumnSet::SteeplechaseColumns, 8}};
  for (const auto& s : sets) {
    std::set<int> taken;
    for (const FieldFacts& f : runnerFields()) {
      if (int c = f.dataColumn[columnSetIndex(s.set)]; c != 0) {
        EXPECT_TRUE(taken.insert(c).second) << f.name;
      }
    }
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(s.columns));
    EXPECT_EQ(*taken.rbegin(), s.columns);
    for (int c = 1; c <= s.columns; ++c) EXPECT_TRUE(fieldInColumn(s.set, c)) << c;
    EXPECT_FALSE(fieldInColumn(s.set, s.columns + 1));
    EXPECT_FALSE(fieldInColumn(s.set, 0));
  }
}

TEST(RunnerFields, OnlyTheMarksAndTheHeavyGoingAreAskedSometimes) {
  RaceConditions race;
  race.going = 1;
  race.usePaperMarks = 0;
  race.useOwnMarks = 1;
  for (const FieldFacts& f : runnerFields()) {
    const bool asked = f.field != Field::paperMark && f.field != Field::heavyAptitude;
    EXPECT_EQ(isAsked(f.field, race), asked) << f.name;
  }
  race.going = 2;
  race.usePaperMarks = 1;
  race.useOwnMarks = 0;
  for (const FieldFacts& f : runnerFields())
    EXPECT_EQ(isAsked(f.field, race), f.field != Field::ownMark) << f.name;
}

}  // namespace
