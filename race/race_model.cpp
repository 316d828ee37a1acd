#include "race/race_model.h"

#include <algorithm>
#include <cmath>

#include "console/values.h"

int lastHorseNumber(float runnerCount) {
  return std::clamp(static_cast<int>(std::floor(static_cast<double>(runnerCount))), 0, 99);
}

RunnerTable createRunnerTable(float runnerCount) {
  RunnerTable t;
  auto entries = static_cast<std::size_t>(std::clamp(roundToWhole(runnerCount), 0, 99)) + 1;
  for (auto* column :
       {&t.horseNumber, &t.weight, &t.pedigree, &t.jumping, &t.courseAptitude, &t.distanceAptitude,
        &t.runningStyle, &t.placeRate, &t.jockey, &t.training, &t.paperMark, &t.ownMark,
        &t.heavyAptitude, &t.score, &t.paceDivisor, &t.rank})
    column->assign(entries, 0.0f);
  t.mark.assign(entries, std::string());
  for (int i = 1; i <= lastHorseNumber(runnerCount) && static_cast<std::size_t>(i) < entries; ++i) {
    auto n = static_cast<std::size_t>(i);
    for (auto* column : {&t.weight, &t.pedigree, &t.jumping, &t.courseAptitude, &t.distanceAptitude,
                         &t.runningStyle, &t.placeRate, &t.jockey, &t.training, &t.paperMark,
                         &t.ownMark, &t.heavyAptitude, &t.score, &t.paceDivisor})
      (*column)[n] = 1.0f;
    t.horseNumber[n] = static_cast<float>(i);
    t.rank[n] = static_cast<float>(i);
  }
  return t;
}
