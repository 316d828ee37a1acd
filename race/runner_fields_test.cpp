/*
 * Checks the rules that the field table must keep for the rest of the program to index and walk
 * it: row order, a separate storage column for each field, and unbroken data columns in each
 * column set. It then checks which fields a race leaves out.
 */
#include "race/runner_fields.h"

#include <gtest/gtest.h>

#include <set>

#include "machine/sjis.h"
#include "race/column_set.h"

namespace {

TEST(RunnerFields, TheTableHoldsEveryFieldOnceInItsOrder) {
  RunnerTable table = createRunnerTable(3);
  std::set<const std::vector<float>*> columns;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const FieldFacts& f = runnerFields()[i];
    EXPECT_EQ(static_cast<std::size_t>(f.field), i) << sjis::toUtf8(f.heading);
    EXPECT_FALSE(f.prompt.empty()) << sjis::toUtf8(f.heading);
    EXPECT_FALSE(f.reentryPrompt.empty()) << sjis::toUtf8(f.heading);
    EXPECT_FALSE(f.marker.empty()) << sjis::toUtf8(f.heading);
    // A grade field takes keys through a scale; only the weight has none.
    EXPECT_EQ(f.scale == nullptr, f.field == Field::weight) << sjis::toUtf8(f.heading);
    EXPECT_EQ(f.acceptText.empty(), f.field == Field::weight) << sjis::toUtf8(f.heading);
    // Member pointers have no ordering and cannot go into a set, so the addresses of the columns
    // in a real table stand for them. Two fields filling the same column would make the set
    // smaller than kFieldCount.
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
        EXPECT_TRUE(taken.insert(c).second) << sjis::toUtf8(f.heading);
      }
    }
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(s.columns));
    // Distinct numbers from 1 up, as many as their largest, can only be 1 to that number without a
    // gap.
    EXPECT_EQ(*taken.rbegin(), s.columns);
    for (int c = 1; c <= s.columns; ++c) EXPECT_TRUE(fieldInColumn(s.set, c)) << c;
    EXPECT_FALSE(fieldInColumn(s.set, s.columns + 1));
    EXPECT_FALSE(fieldInColumn(s.set, 0));
  }
}

TEST(RunnerFields, OnlyTheMarksAndTheHeavyGoingAreAskedSometimes) {
  RaceConditions race;
  race.going = Going::good;
  race.usePaperMarks = false;
  race.useOwnMarks = true;
  for (const FieldFacts& f : runnerFields()) {
    const bool asked = f.field != Field::paperMark && f.field != Field::heavyAptitude;
    EXPECT_EQ(isAsked(f.field, race), asked) << sjis::toUtf8(f.heading);
  }
  // The second race reverses all three conditions, so each conditional field is seen both asked
  // and not asked.
  race.going = Going::slightlyHeavy;
  race.usePaperMarks = true;
  race.useOwnMarks = false;
  for (const FieldFacts& f : runnerFields())
    EXPECT_EQ(isAsked(f.field, race), f.field != Field::ownMark) << sjis::toUtf8(f.heading);
}

}  // namespace
