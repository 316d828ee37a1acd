/*
 * Orders the runners by score and shows the leading places as marks. The ranking only exchanges
 * places already in the table, so these must be filled in beforehand. Marking reads the finished
 * places, notes which horse holds each of the first seven, and prints and stores the marks.
 */
#include "prediction/ranking.h"

#include <array>
#include <cstddef>
#include <utility>

#include "race/grades.h"
#include "race/table_layout.h"

// A runner with the higher score but the larger place number trades places with the other. Scores
// 5, 9, 7 at places 1, 2, 3 become 2, 1, 3 and then 3, 1, 2.
void rankRunners(const RaceConditions& race, RunnerTable& t) {
  const int last = lastHorseNumber(race.runnerCount);
  auto at = [](int horse) { return static_cast<std::size_t>(horse); };
  // Always runnerCount passes, also after a pass without an exchange.
  for (int pass = 1; pass <= last; ++pass)
    for (int a = 1; a <= last; ++a)
      for (int b = 1; b <= last; ++b)
        if (t.score[at(a)] > t.score[at(b)] && t.rank[at(a)] > t.rank[at(b)])
          std::swap(t.rank[at(a)], t.rank[at(b)]);
  // Among equal scores the lower horse number takes the smaller place.
  for (int a = 1; a <= last; ++a)
    for (int b = 1; b <= last; ++b)
      if (t.score[at(a)] == t.score[at(b)] && t.horseNumber[at(a)] < t.horseNumber[at(b)] &&
          t.rank[at(a)] > t.rank[at(b)])
        std::swap(t.rank[at(a)], t.rank[at(b)]);
}

const std::string& markForPlace(float place, float runnerCount) {
  // The first four labels of the mark cells: ◎ ○ ▲ △.
  static const std::array<std::string, 4> marks{labelAt(markLabels(), 0), labelAt(markLabels(), 1),
                                                labelAt(markLabels(), 2), labelAt(markLabels(), 3)};
  static const std::string none;
  if (place == 1) return marks[0];
  if (place == 2) return marks[1];
  if (place == 3) return marks[2];
  // Larger fields carry more △: place 5 from 6 runners, 6 from 9, 7 from 11.
  if (place == 4 || (place == 5 && runnerCount > 5) || (place == 6 && runnerCount > 8) ||
      (place == 7 && runnerCount > 10))
    return marks[3];
  // An empty string tells the caller that this place gets no mark.
  return none;
}

void markRunners(Console& c, RaceState& s) {
  RunnerTable& t = s.table;
  for (int horse = 1; horse <= lastHorseNumber(s.race.runnerCount); ++horse) {
    const auto i = static_cast<std::size_t>(horse);
    // Cleared first, so a runner now without a mark does not keep an earlier one.
    t.mark[i].clear();
    const float place = t.rank[i];
    if (place >= 1 && place <= 7) s.rankedHorse[static_cast<std::size_t>(place)] = t.horseNumber[i];
    const std::string& mark = markForPlace(place, s.race.runnerCount);
    if (mark.empty()) continue;
    c.placeCursor(runnerRow(horse), kMarkColumn);
    c.printLine(mark);
    t.mark[i] = mark;
  }
}
