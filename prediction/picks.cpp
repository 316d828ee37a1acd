/*
 * Builds the suggested pairs from the ranking by fixed patterns of places. The field size picks
 * the pattern, and the leader's score against the second and third picks the outsider pairs within
 * it. Places are turned into horse numbers first, and each pair is then put in ascending order.
 */
#include "prediction/picks.h"

#include <cstddef>

PickPair pairOf(float x, float y) { return x <= y ? PickPair{x, y} : PickPair{y, x}; }

namespace {

enum class Variant { Small, Middle, Large };

// The leader's lead over a place, as the quotient of the stored scores in
// double (not rounded to float), against the float 1.1.
bool leadsClearly(float leaderScore, float otherScore) {
  // The test is strict, so a quotient equal to 1.1f is not clear. A positive score over 0 gives
  // infinity, which is.
  return static_cast<double>(leaderScore) / static_cast<double>(otherScore) >
         static_cast<double>(1.1f);
}

Picks picksFor(Variant variant, const std::array<float, 8>& horse,
               const std::vector<float>& score) {
  // Takes a place, not a horse number: the place gives the horse, and the horse indexes `score`.
  auto scoreOf = [&](int place) { return score[static_cast<std::size_t>(horse[place])]; };
  auto pair = [&](int x, int y) { return pairOf(horse[x], horse[y]); };
  const bool clearOverThird = leadsClearly(scoreOf(1), scoreOf(3));
  const bool clearOverSecond = leadsClearly(scoreOf(1), scoreOf(2));

  Picks p;
  p.startColumn = variant == Variant::Large ? 5 : 1;
  p.favourite = pair(1, 2);
  p.rivals = {pair(1, 3), pair(2, 3)};
  switch (variant) {
    case Variant::Small:
      p.outsiders = {pair(2, 4), pair(3, 4)};
      if (clearOverThird) p.outsiders = {pair(2, 4), pair(1, 4)};
      break;
    case Variant::Middle:
      p.outsiders = {pair(4, 5), pair(3, 6)};
      if (clearOverThird) p.outsiders = {pair(2, 4), pair(1, 6)};
      // Comes after the test against the third because it must win when both hold.
      if (clearOverSecond) p.outsiders = {pair(1, 4), pair(1, 6)};
      break;
    case Variant::Large:
      p.outsiders = {pair(3, 7), pair(4, 6), pair(4, 5)};
      if (clearOverThird) p.outsiders = {pair(1, 7), pair(2, 6), pair(2, 7)};
      if (clearOverSecond) p.outsiders = {pair(1, 7), pair(1, 6), pair(2, 5)};
      break;
  }
  return p;
}

}  // namespace

std::vector<Picks> choosePicks(float runnerCount, const std::array<float, 8>& rankedHorse,
                               const std::vector<float>& score) {
  std::vector<Picks> lines;
  if (runnerCount < 8) lines.push_back(picksFor(Variant::Small, rankedHorse, score));
  // A count of 10.5 passes this test and the next, giving two lines.
  if (runnerCount > 7 && runnerCount < 11)
    lines.push_back(picksFor(Variant::Middle, rankedHorse, score));
  if (runnerCount > 10) lines.push_back(picksFor(Variant::Large, rankedHorse, score));
  return lines;
}
