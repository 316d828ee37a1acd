/*
 * Sorts a race class into one of three column sets, and from a set looks up the field behind a
 * numbered data column or the header line printed above the columns. The two lookups share nothing
 * but the set. The field lists and the header texts must therefore keep the same left-to-right
 * order, and a field moved in one needs its heading moved in the other.
 */
#include "runners/column_set.h"

#include "machine/sjis.h"

ColumnSet columnSetOf(std::int16_t raceClass) {
  if (raceClass == 1) return ColumnSet::MaidenColumns;
  if (raceClass == 5) return ColumnSet::SteeplechaseColumns;
  return ColumnSet::RegularColumns;
}

// Columns count from 1: column 3 reads index 2, which is distanceAptitude for a maiden race but
// placeRate for a steeplechase. The maiden and steeplechase lists name eight fields, so their
// remaining slots are empty optionals and give the same nullopt as a number outside 1 to
// kDataColumns.
std::optional<Field> fieldInColumn(ColumnSet set, int dataColumn) {
  using F = Field;
  using Columns = std::array<std::optional<Field>, kDataColumns>;
  static const Columns maiden{F::weight,   F::pedigree,  F::distanceAptitude, F::jockey,
                              F::training, F::paperMark, F::ownMark,          F::heavyAptitude};
  static const Columns regular{
      F::weight, F::courseAptitude, F::distanceAptitude, F::runningStyle, F::placeRate,
      F::jockey, F::training,       F::paperMark,        F::ownMark,      F::heavyAptitude};
  static const Columns steeplechase{F::weight,   F::jumping,   F::placeRate, F::jockey,
                                    F::training, F::paperMark, F::ownMark,   F::heavyAptitude};
  if (dataColumn < 1 || dataColumn > kDataColumns) return std::nullopt;
  const Columns& columns = set == ColumnSet::MaidenColumns         ? maiden
                           : set == ColumnSet::SteeplechaseColumns ? steeplechase
                                                                   : regular;
  return columns[static_cast<std::size_t>(dataColumn - 1)];
}

const std::string& headerText(ColumnSet set, bool withHeavyGoing) {
  switch (set) {
    case ColumnSet::MaidenColumns:
      return withHeavyGoing
                 ? SJ(" 斤量  血統  距離  騎手  調教  新聞  貴方   重               Comp")
                 : SJ(" 斤量  血統  距離  騎手  調教  新聞  貴方                    Comp");
    case ColumnSet::SteeplechaseColumns:
      return withHeavyGoing
                 ? SJ(" 斤量  飛越  戦績  騎手  調教  新聞  貴方   重               Comp")
                 : SJ(" 斤量  飛越  戦績  騎手  調教  新聞  貴方                    Comp");
    case ColumnSet::RegularColumns:
      break;
  }
  return withHeavyGoing ? SJ(" 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方   重   Comp")
                        : SJ(" 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方        Comp");
}
