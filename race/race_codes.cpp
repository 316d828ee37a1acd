/*
 * Holds one constant table for each kind of race code and hands it out in two ways: whole, as a
 * span for walking its rows, or as the single row of a given code. Both ways read the same vector,
 * so a list and a later lookup cannot disagree. A vector is built on the first call that needs it
 * and then stays in place until the program ends, which keeps spans and row references valid. A
 * code that matches no row gets a constant fallback row, so a caller can read a name or group
 * without checking first.
 */
#include "race/race_codes.h"

#include <vector>

#include "machine/sjis.h"

namespace {

using sjis::literal;

// The menu of racecourses gives key 0 to the tenth; a local track is asked
// as 中京 or 新潟, by the direction its course is run.
const std::vector<RacecourseFacts>& racecourseTable() {
  // The inner braces of a row fill its CodeFacts part, and the number after them is the course
  // group. 小倉 has code 10 but menu key 0, so neither number can stand in for the other.
  static const std::vector<RacecourseFacts> table{
      {{Racecourse::fuchu, 1, literal("府中"), literal("府中競馬場　----- [ 1 ]")}, 1},
      {{Racecourse::nakayama, 2, literal("中山"), literal("中山競馬場　----- [ 2 ]")}, 2},
      {{Racecourse::hanshin, 3, literal("阪神"), literal("阪神競馬場　----- [ 3 ]")}, 2},
      {{Racecourse::kyoto, 4, literal("京都"), literal("京都競馬場　----- [ 4 ]")}, 2},
      {{Racecourse::fukushima, 5, literal("福島"), literal("福島競馬場　----- [ 5 ]")}, 3},
      {{Racecourse::chukyo, 6, literal("中京"), literal("中京競馬場　----- [ 6 ]")}, 3},
      {{Racecourse::sapporo, 7, literal("札幌"), literal("札幌競馬場　----- [ 7 ]")}, 2},
      {{Racecourse::hakodate, 8, literal("函館"), literal("函館競馬場　----- [ 8 ]")}, 2},
      {{Racecourse::niigata, 9, literal("新潟"), literal("新潟競馬場　----- [ 9 ]")}, 3},
      {{Racecourse::kokura, 0, literal("小倉"), literal("小倉競馬場  ----- [ 0 ]")}, 3},
  };
  return table;
}

// The last value of a row also decides isRegularClass, which compares column sets: with these
// rows, codes 2, 3 and 4 count as regular.
const std::vector<RaceClassFacts>& raceClassTable() {
  static const std::vector<RaceClassFacts> table{
      {{RaceClass::newcomersAndMaidens, 1, literal("新馬・未勝利戦"),
        literal("新馬・未勝利戦  ----- [ 1 ]")},
       ColumnSet::MaidenColumns},
      {{RaceClass::upTo9Million, 2, literal("500万〜900万下"),
        literal("500万〜900万下  ----- [ 2 ]")},
       ColumnSet::RegularColumns},
      {{RaceClass::upTo15Million, 3, literal("1500万下"), literal("1500万下        ----- [ 3 ]")},
       ColumnSet::RegularColumns},
      {{RaceClass::open, 4, literal("オープン戦"), literal("オープン戦      ----- [ 4 ]")},
       ColumnSet::RegularColumns},
      {{RaceClass::steeplechase, 5, literal("障害戦"), literal("障害戦          ----- [ 5 ]")},
       ColumnSet::SteeplechaseColumns},
  };
  return table;
}

const std::vector<DistanceFacts>& distanceTable() {
  static const std::vector<DistanceFacts> table{
      {DistanceClass::upTo1200m, 1, literal("1200m以下"), literal("1200m以下       ----- [ 1 ]")},
      {DistanceClass::from1400To1600m, 2, literal("1400〜1600m"),
       literal("1400〜1600m     ----- [ 2 ]")},
      {DistanceClass::from1700To2000m, 3, literal("1700〜2000m"),
       literal("1700〜2000m     ----- [ 3 ]")},
      {DistanceClass::from2100To2400m, 4, literal("2100〜2400m"),
       literal("2100〜2400m     ----- [ 4 ]")},
      {DistanceClass::from2500m, 5, literal("2500m以上"), literal("2500m以上       ----- [ 5 ]")},
  };
  return table;
}

const std::vector<SurfaceFacts>& surfaceTable() {
  static const std::vector<SurfaceFacts> table{
      {{Surface::turf, 1, literal("芝"), {}}, false},
      {{Surface::dirt, 2, literal("ダート"), {}}, true},
  };
  return table;
}

const std::vector<GoingFacts>& goingTable() {
  static const std::vector<GoingFacts> table{
      {{Going::good, 1, literal("良"), {}}, false},
      {{Going::slightlyHeavy, 2, literal("稍重"), {}}, true},
      {{Going::heavy, 3, literal("重"), {}}, true},
      {{Going::bad, 4, literal("不良"), {}}, true},
  };
  return table;
}

// Compares codes row by row and returns the matching row itself, not a copy. The fallback is
// returned by reference too, so it must outlive the call; that is why the callers keep theirs
// static.
template <class Facts, class Code>
const Facts& find(const std::vector<Facts>& table, Code code, const Facts& otherwise) {
  for (const Facts& f : table)
    if (f.code == code) return f;
  return otherwise;
}

}  // namespace

std::span<const RacecourseFacts> racecourses() { return racecourseTable(); }
std::span<const RaceClassFacts> raceClasses() { return raceClassTable(); }
std::span<const DistanceFacts> distanceClasses() { return distanceTable(); }
std::span<const SurfaceFacts> surfaces() { return surfaceTable(); }
std::span<const GoingFacts> goings() { return goingTable(); }

const RacecourseFacts& factsOf(Racecourse code) {
  // The fallback row keeps code 0 and key -1 whatever was asked: for code 11, the result's own
  // code is 0, not 11.
  static const RacecourseFacts other{{Racecourse{}, -1, {}, {}}, 0};
  return find(racecourseTable(), code, other);
}
const RaceClassFacts& factsOf(RaceClass code) {
  static const RaceClassFacts other{{RaceClass{}, -1, {}, {}}, ColumnSet::RegularColumns};
  return find(raceClassTable(), code, other);
}
const DistanceFacts& factsOf(DistanceClass code) {
  static const DistanceFacts other{DistanceClass{}, -1, {}, {}};
  return find(distanceTable(), code, other);
}
const SurfaceFacts& factsOf(Surface code) {
  static const SurfaceFacts other{{Surface{}, -1, {}, {}}, false};
  return find(surfaceTable(), code, other);
}
const GoingFacts& factsOf(Going code) {
  // A going of 0 therefore counts as heavy until the race states one.
  static const GoingFacts other{{Going{}, -1, {}, {}}, true};
  return find(goingTable(), code, other);
}
