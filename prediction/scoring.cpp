#include "prediction/scoring.h"

#include <cstddef>

namespace {

double wide(float value) { return static_cast<double>(value); }

// factor × weight + score, formed in double and stored back as a float.
float plusTerm(float score, float factor, float weight) {
  return static_cast<float>(wide(factor) * wide(weight) + wide(score));
}

float minusTerm(float value, float amount) {
  return static_cast<float>(wide(value) - wide(amount));
}

// The running styles a racecourse's group favours with the divisor 19.9.
bool favouredStyle(Racecourse racecourse, float s) {
  switch (factsOf(racecourse).courseGroup) {
    case 1:
      return s == style::kCloser || s == style::kStalker;
    case 2:
      return s == style::kStalker;
    case 3:
      return s == style::kFrontRunner;
    default:
      return false;
  }
}

}  // namespace

float scoreSum(const RaceConditions& race, const RunnerTable& t, int horse) {
  const auto i = static_cast<std::size_t>(horse);
  // The nine common terms, left to right, in double.
  double sum = (wide(100.0f) - wide(t.weight[i])) / wide(20.0f);
  sum += wide(t.pedigree[i]) * wide(0.5f);
  sum += wide(t.jumping[i]) * wide(0.5f);
  sum += wide(t.courseAptitude[i]) * wide(0.6f);
  sum += wide(t.distanceAptitude[i]) * wide(0.7f);
  sum += wide(t.placeRate[i]) * wide(0.4f);
  sum += wide(t.jockey[i]) * wide(0.5f);
  sum += wide(t.training[i]) * wide(0.7f);
  sum += wide(t.heavyAptitude[i]) * wide(0.5f);
  float score = static_cast<float>(sum);

  if (race.usePaperMarks) score = plusTerm(score, t.paperMark[i], 0.7f);
  if (race.useOwnMarks) {
    score = plusTerm(score, t.ownMark[i], 0.4f);
    // With both kinds of marks the newspaper weighs as much as the user.
    if (race.usePaperMarks)
      score = static_cast<float>(wide(score) - wide(t.paperMark[i]) * wide(0.3f));
  }
  if (isHeavy(race.going) && isDirt(race.surface))
    score = plusTerm(score, t.heavyAptitude[i], 0.1f);
  if (isRegularClass(race.raceClass)) score = plusTerm(score, t.jockey[i], 0.1f);
  return score;
}

StyleCounts countStyles(const RaceConditions& race, const RunnerTable& t) {
  StyleCounts counts;
  for (int horse = 1; horse <= lastHorseNumber(race.runnerCount); ++horse) {
    const float s = t.runningStyle[static_cast<std::size_t>(horse)];
    if (s == style::kFrontRunner) ++counts.frontRunners;
    if (s == style::kStalker) ++counts.stalkers;
    if (s == style::kCloser) ++counts.closers;
    if (s == style::kDeepCloser) ++counts.deepClosers;
  }
  return counts;
}

float paceDivisorFor(const RaceConditions& race, const StyleCounts& counts, float s) {
  float divisor = 20.1f;
  if (s == style::kVersatile) divisor = 19.7f;
  if (favouredStyle(race.racecourse, s)) divisor = 19.9f;

  // A lone front-runner sets a slow pace that favours the runners up front.
  if (counts.frontRunners == 1 && counts.stalkers < 3) {
    if (s == style::kFrontRunner) divisor = minusTerm(divisor, 0.2f);
    if (s == style::kStalker) divisor = minusTerm(divisor, 0.1f);
  }
  // A contested lead tires the leaders and favours the closers.
  if (counts.frontRunners > 1 || counts.stalkers > 4) {
    if (s == style::kCloser || s == style::kDeepCloser) divisor = minusTerm(divisor, 0.1f);
  }
  // In a large field with few late runners a deep closer finds room.
  if (counts.deepClosers < 3 && counts.closers < 4 && race.runnerCount > 11.0f) {
    if (s == style::kDeepCloser) divisor = minusTerm(divisor, 0.1f);
  }
  return divisor;
}

void computeScores(const RaceConditions& race, RunnerTable& t) {
  const int last = lastHorseNumber(race.runnerCount);
  for (int horse = 1; horse <= last; ++horse)
    t.score[static_cast<std::size_t>(horse)] = scoreSum(race, t, horse);

  const StyleCounts counts = countStyles(race, t);
  for (int horse = 1; horse <= last; ++horse) {
    const auto i = static_cast<std::size_t>(horse);
    t.paceDivisor[i] = paceDivisorFor(race, counts, t.runningStyle[i]);
    t.score[i] = t.score[i] / t.paceDivisor[i];
  }
}
