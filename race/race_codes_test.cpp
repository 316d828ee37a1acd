#include "race/race_codes.h"

#include <gtest/gtest.h>

#include <set>

#include "machine/sjis.h"

namespace {

TEST(RaceCodes, TheGroupsOfEveryCode) {
  // Course group 1 is 府中; 2 中山, 阪神, 京都, 札幌, 函館; 3 福島, 中京, 新潟, 小倉.
  const int groups[] = {1, 2, 2, 2, 3, 3, 2, 2, 3, 3};
  ASSERT_EQ(racecourses().size(), 10u);
  for (const RacecourseFacts& f : racecourses())
    EXPECT_EQ(f.courseGroup, groups[static_cast<int>(f.code) - 1]) << sjis::toUtf8(f.name);
  EXPECT_EQ(columnSetOf(RaceClass::newcomersAndMaidens), ColumnSet::MaidenColumns);
  EXPECT_EQ(columnSetOf(RaceClass::steeplechase), ColumnSet::SteeplechaseColumns);
  for (RaceClass c : {RaceClass::upTo9Million, RaceClass::upTo15Million, RaceClass::open}) {
    EXPECT_EQ(columnSetOf(c), ColumnSet::RegularColumns);
    EXPECT_TRUE(isRegularClass(c));
  }
  EXPECT_FALSE(isRegularClass(RaceClass::newcomersAndMaidens));
  EXPECT_FALSE(isRegularClass(RaceClass::steeplechase));
  EXPECT_FALSE(isHeavy(Going::good));
  for (Going g : {Going::slightlyHeavy, Going::heavy, Going::bad}) EXPECT_TRUE(isHeavy(g));
  EXPECT_TRUE(isDirt(Surface::dirt));
  EXPECT_FALSE(isDirt(Surface::turf));
}

// The set-up menus take a code by its key: each key once, every row named.
TEST(RaceCodes, EveryTableHasItsKeysOnceAndItsNames) {
  auto check = [](auto rows, int firstKey, int lastKey) {
    std::set<int> keys;
    for (const auto& f : rows) {
      EXPECT_TRUE(keys.insert(f.menuKey).second) << f.menuKey;
      EXPECT_FALSE(f.name.empty()) << f.menuKey;
      EXPECT_EQ(nameOf(f.code), f.name);
    }
    EXPECT_EQ(rows.front().menuKey, firstKey);
    EXPECT_EQ(rows.back().menuKey, lastKey);
  };
  check(racecourses(), 1, 0);  // the tenth racecourse, 小倉, is key 0
  check(raceClasses(), 1, 5);
  check(distanceClasses(), 1, 5);
  check(surfaces(), 1, 2);
  check(goings(), 1, 4);
  EXPECT_EQ(sjis::toUtf8(nameOf(Racecourse::kokura)), "小倉");
  EXPECT_EQ(sjis::toUtf8(nameOf(Going::bad)), "不良");
}

// A race not yet stated (every code 0) has no names, and the groups the
// program gives any other value.
TEST(RaceCodes, ACodeOutsideItsTableHasNoNameAndTheGroupsOfAnyOtherValue) {
  EXPECT_EQ(nameOf(Racecourse{}), "");
  EXPECT_EQ(nameOf(RaceClass{6}), "");
  EXPECT_EQ(nameOf(DistanceClass{}), "");
  EXPECT_EQ(nameOf(Surface{3}), "");
  EXPECT_EQ(nameOf(Going{}), "");
  EXPECT_EQ(factsOf(Racecourse{11}).courseGroup, 0);
  EXPECT_EQ(columnSetOf(RaceClass{}), ColumnSet::RegularColumns);
  EXPECT_TRUE(isHeavy(Going{}));
  EXPECT_FALSE(isDirt(Surface{}));
}

}  // namespace
