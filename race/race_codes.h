// The race's menu codes. Each kind of code has one table: the code, its name
// in the race header line, its line in the set-up menu and the groups the
// program reads from it (the scoring, the column set, the heavy-going
// column). Adding a racecourse is one row of its table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The menu codes are 16-bit integers, 1 up: a code is the number stored.
enum class Racecourse : std::int16_t {
  fuchu = 1,
  nakayama,
  hanshin,
  kyoto,
  fukushima,
  chukyo,
  sapporo,
  hakodate,
  niigata,
  kokura,
};
enum class RaceClass : std::int16_t {
  newcomersAndMaidens = 1,
  upTo9Million,
  upTo15Million,
  open,
  steeplechase,
};
enum class DistanceClass : std::int16_t {
  upTo1200m = 1,
  from1400To1600m,
  from1700To2000m,
  from2100To2400m,
  from2500m,
};
enum class Surface : std::int16_t { turf = 1, dirt };
enum class Going : std::int16_t { good = 1, slightlyHeavy, heavy, bad };

// The entry table's columns by race type (race/column_set.h lays them out).
enum class ColumnSet { MaidenColumns, RegularColumns, SteeplechaseColumns };

// One row of a code table. `menuKey` is the key the set-up menu shows for
// it; `menuLine` is its line there (the last row's line leads the question).
// The surface and the going are asked with their names in the question
// itself, "芝(1)", so their rows have no menu line.
template <class Code>
struct CodeFacts {
  Code code;
  int menuKey;
  std::string name;      // Shift-JIS
  std::string menuLine;  // Shift-JIS
};

// The racecourse's group decides which running styles it favours (the
// scoring's pace divisor).
struct RacecourseFacts : CodeFacts<Racecourse> {
  int courseGroup;
};
// The class chooses the table's columns; the regular classes (the columns
// of RegularColumns) also add the jockey term to the score.
struct RaceClassFacts : CodeFacts<RaceClass> {
  ColumnSet columns;
};
using DistanceFacts = CodeFacts<DistanceClass>;
struct SurfaceFacts : CodeFacts<Surface> {
  bool dirt;
};
// Every going but good is heavy: the table gets the heavy-going column and
// the score reads it.
struct GoingFacts : CodeFacts<Going> {
  bool heavy;
};

// The tables, in menu order.
std::span<const RacecourseFacts> racecourses();
std::span<const RaceClassFacts> raceClasses();
std::span<const DistanceFacts> distanceClasses();
std::span<const SurfaceFacts> surfaces();
std::span<const GoingFacts> goings();

// The row of a code. A code outside its table (a race not yet stated) gets
// an empty name and the groups of "any other value": no course group, the
// regular columns, turf, heavy going.
const RacecourseFacts& factsOf(Racecourse code);
const RaceClassFacts& factsOf(RaceClass code);
const DistanceFacts& factsOf(DistanceClass code);
const SurfaceFacts& factsOf(Surface code);
const GoingFacts& factsOf(Going code);

template <class Code>
const std::string& nameOf(Code code) {
  return factsOf(code).name;
}

inline ColumnSet columnSetOf(RaceClass raceClass) { return factsOf(raceClass).columns; }
inline bool isRegularClass(RaceClass raceClass) {
  return columnSetOf(raceClass) == ColumnSet::RegularColumns;
}
inline bool isHeavy(Going going) { return factsOf(going).heavy; }
inline bool isDirt(Surface surface) { return factsOf(surface).dirt; }
