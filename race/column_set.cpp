#include "race/column_set.h"

#include "machine/sjis.h"

ColumnSet columnSetOf(std::int16_t raceClass) {
  if (raceClass == 1) return ColumnSet::MaidenColumns;
  if (raceClass == 5) return ColumnSet::SteeplechaseColumns;
  return ColumnSet::RegularColumns;
}

std::optional<Field> fieldInColumn(ColumnSet set, int dataColumn) {
  for (const FieldFacts& f : runnerFields())
    if (dataColumn >= 1 && f.dataColumn[columnSetIndex(set)] == dataColumn) return f.field;
  return std::nullopt;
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
