/*
 * Checks the pair patterns of each field size, the choice of size and the exact edge of the score
 * ratio. Fields are built from a list of horses in finishing order plus three scores, then given
 * to choosePicks, and whole lines or single pairs are compared. Where the horses are numbered by
 * place, an expected pair can be read directly as a pair of places.
 */
#include "prediction/picks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <vector>

// googletest finds this by argument-dependent lookup, so it stands in the namespace of the type;
// without it a failure would show raw bytes.
void PrintTo(const PickPair& pair, std::ostream* os) { *os << pair.low << "-" << pair.high; }
void PrintTo(const Picks& p, std::ostream* os) {
  *os << "{column " << p.startColumn << ", " << p.favourite.low << "-" << p.favourite.high << " |";
  for (const PickPair& pair : p.rivals) *os << " " << pair.low << "-" << pair.high;
  *os << " |";
  for (const PickPair& pair : p.outsiders) *os << " " << pair.low << "-" << pair.high;
  *os << "}";
}

namespace {

// The horse numbers in order of place, and the scores of the first three
// places; every lower place scores a little less than the third.
struct Field {
  std::array<float, 8> rankedHorse{};
  // Indexed by horse number: 19 entries let numbers 1 to 18 be used directly, with 0 left over.
  std::vector<float> score = std::vector<float>(19, 0.0f);
};

// Horses beyond place 7 get a score but no entry in `rankedHorse`, which ends there. With {3, 1,
// 5, ...}, horse 3 takes place 1, so `score[3]` is `first`.
Field placed(const std::vector<float>& horses, float first, float second, float third) {
  Field f;
  for (std::size_t place = 1; place <= horses.size() && place <= 7; ++place)
    f.rankedHorse[place] = horses[place - 1];
  for (std::size_t place = 1; place <= horses.size(); ++place) {
    const float s = place == 1 ? first : place == 2 ? second : place == 3 ? third : third * 0.9f;
    f.score[static_cast<std::size_t>(horses[place - 1])] = s;
  }
  return f;
}

// Unlike pairOf this does not sort, so expected pairs are written with the smaller number first
// and a wrong order in the result is noticed.
PickPair pr(float a, float b) { return PickPair{a, b}; }

TEST(Picks, PairsHoldTheSmallerNumberFirst) {
  EXPECT_EQ(pairOf(8, 3), pr(3, 8));
  EXPECT_EQ(pairOf(3, 8), pr(3, 8));
  EXPECT_EQ(pairOf(5, 5), pr(5, 5));
}

TEST(Picks, VariantsAndRatioBranches) {
  // The first three scores: close (no ratio over 1.1), the first clear of
  // the third only, and the first clear of the second as well.
  const float close[] = {.8f, .78f, .76f};
  // 0.9 / 0.8 is 1.125 and passes 1.1; 0.9 / 0.85 is about 1.06 and does not.
  const float overThird[] = {.9f, .85f, .8f};
  // 0.9 / 0.8 is 1.125 and 0.9 / 0.78 about 1.15, so both tests hold and the expected lines show
  // which one decides.
  const float overSecond[] = {.9f, .8f, .78f};
  // Places 2, 3 and 4 are horses 1, 5 and 2, so the close outsiders 2-4 and 3-4 become 1-2 and
  // 2-5.
  const std::vector<float> six{3, 1, 5, 2, 6, 4};
  // Places 1, 4 and 6 are horses 7, 4 and 6: with a lead over the second, 1-4 and 1-6 become 4-7
  // and 6-7.
  const std::vector<float> nine{7, 2, 9, 4, 1, 6, 3, 5, 8};
  // Places 3 to 7 are horses 14, 1, 10, 6 and 11, so the close outsiders 3-7, 4-6 and 4-5 become
  // 11-14, 1-6 and 1-10.
  const std::vector<float> fourteen{12, 3, 14, 1, 10, 6, 11, 2, 4, 5, 7, 8, 9, 13};
  struct Case {
    const char* what;
    float runnerCount;
    const std::vector<float>& horses;
    const float* scores;
    Picks expected;
  } cases[] = {
      {"small, close", 6, six, close, {1, pr(1, 3), {pr(3, 5), pr(1, 5)}, {pr(1, 2), pr(2, 5)}}},
      {"small, over the third",
       6,
       six,
       overThird,
       {1, pr(1, 3), {pr(3, 5), pr(1, 5)}, {pr(1, 2), pr(2, 3)}}},
      {"small, over the second: no second test",
       6,
       six,
       overSecond,
       {1, pr(1, 3), {pr(3, 5), pr(1, 5)}, {pr(1, 2), pr(2, 3)}}},
      {"middle, close (the example line)",
       9,
       nine,
       close,
       {1, pr(2, 7), {pr(7, 9), pr(2, 9)}, {pr(1, 4), pr(6, 9)}}},
      {"middle, over the third",
       9,
       nine,
       overThird,
       {1, pr(2, 7), {pr(7, 9), pr(2, 9)}, {pr(2, 4), pr(6, 7)}}},
      {"middle, over the second",
       9,
       nine,
       overSecond,
       {1, pr(2, 7), {pr(7, 9), pr(2, 9)}, {pr(4, 7), pr(6, 7)}}},
      {"large, close",
       14,
       fourteen,
       close,
       {5, pr(3, 12), {pr(12, 14), pr(3, 14)}, {pr(11, 14), pr(1, 6), pr(1, 10)}}},
      {"large, over the third",
       14,
       fourteen,
       overThird,
       {5, pr(3, 12), {pr(12, 14), pr(3, 14)}, {pr(11, 12), pr(3, 6), pr(3, 11)}}},
      {"large, over the second",
       14,
       fourteen,
       overSecond,
       {5, pr(3, 12), {pr(12, 14), pr(3, 14)}, {pr(11, 12), pr(6, 12), pr(3, 10)}}},
  };
  for (const Case& c : cases) {
    const Field f = placed(c.horses, c.scores[0], c.scores[1], c.scores[2]);
    EXPECT_EQ(choosePicks(c.runnerCount, f.rankedHorse, f.score), std::vector<Picks>{c.expected})
        << c.what;
  }
}

TEST(Picks, FieldSizeChoosesTheVariant) {
  const std::vector<float> eighteen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  // Horse numbers equal places here, and 0.8 / 0.76 is about 1.05, so the patterns for a close
  // race apply throughout.
  const Field f = placed(eighteen, .8f, .78f, .76f);
  for (float count = 5; count <= 18; ++count) {
    const std::vector<Picks> lines = choosePicks(count, f.rankedHorse, f.score);
    // Must stop the test on failure, since `lines[0]` is read next.
    ASSERT_EQ(lines.size(), 1u) << count;
    const std::size_t outsiders = count > 10 ? 3 : 2;
    EXPECT_EQ(lines[0].outsiders.size(), outsiders) << count;
    EXPECT_EQ(lines[0].startColumn, count > 10 ? 5 : 1) << count;
    // Only the middle variant pairs the fourth with the fifth first.
    EXPECT_EQ(lines[0].outsiders[0] == pr(4, 5), count > 7 && count < 11) << count;
  }
}

TEST(Picks, ACountWithAFractionCanRunTwoVariants) {
  const std::vector<float> eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const Field f = placed(eleven, .8f, .78f, .76f);
  const Picks small{1, pr(1, 2), {pr(1, 3), pr(2, 3)}, {pr(2, 4), pr(3, 4)}};
  const Picks middle{1, pr(1, 2), {pr(1, 3), pr(2, 3)}, {pr(4, 5), pr(3, 6)}};
  const Picks large{5, pr(1, 2), {pr(1, 3), pr(2, 3)}, {pr(3, 7), pr(4, 6), pr(4, 5)}};
  // 7.5 is both under 8 and over 7, 10.5 both under 11 and over 10; 5.5 meets the first test
  // alone.
  EXPECT_EQ(choosePicks(7.5f, f.rankedHorse, f.score), (std::vector<Picks>{small, middle}));
  EXPECT_EQ(choosePicks(10.5f, f.rankedHorse, f.score), (std::vector<Picks>{middle, large}));
  EXPECT_EQ(choosePicks(5.5f, f.rankedHorse, f.score), (std::vector<Picks>{small}));
}

TEST(Picks, RatioIsTheUnroundedQuotientAgainstTheFloatConstant) {
  const std::vector<float> six{1, 2, 3, 4, 5, 6};
  // With six runners, a lead over the third changes the second outsider pair from 3-4 to 1-4 and
  // leaves the first at 2-4, so this pair alone tells the outcome.
  const PickPair plain = pr(3, 4), clear = pr(1, 4);  // the second outsider pair
  struct Case {
    const char* what;
    // The hex values 0x1.8a3d70p-1f and 0x1.8a3d72p-1f are neighbouring floats, both about 0.77.
    // Over 0.7f the lower falls just short of 1.1f and the upper just passes it, so a quotient
    // rounded to float would fail the upper case.
    float first;
    float third;
    PickPair secondOutsider;
  } cases[] = {
      // 0.55f is exactly 1.1f / 2: the quotient equals the constant.
      {"exactly 1.1", 0.55f, 0.5f, plain},
      // Over 0.7f the quotient rounds to 1.1f as a float, but is above it.
      {"above 1.1 only before rounding", 0x1.8a3d72p-1f, 0.7f, clear},
      {"below 1.1", 0x1.8a3d70p-1f, 0.7f, plain},
      {"clearly above", 0.8f, 0.7f, clear},
  };
  for (const Case& c : cases) {
    // The second sits between, never over 1.1 below the first.
    const Field f = placed(six, c.first, c.first * 0.99f, c.third);
    const std::vector<Picks> lines = choosePicks(6, f.rankedHorse, f.score);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].outsiders[1], c.secondOutsider) << c.what;
  }
}

}  // namespace
