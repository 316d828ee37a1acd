// The grade scales through which a typed letter becomes a stored number, and
// the label texts through which a stored grade is shown back in its cell.
#pragma once

#include <string>
#include <string_view>

#include "machine/key.h"

// The value of a key on a scale is its position in the value text (counted
// in characters, 0 when absent) modulo the scale's size, plus 1. Which keys
// a field takes is the field's own accept text (race/runner_fields.h).
struct GradeScale {
  std::string_view valueText;
  int size;
};

// A = 3, B = 2, C = 1.
inline constexpr GradeScale threeGrade{"BACbac", 3};
// A = 5 down to E = 1.
inline constexpr GradeScale fiveGrade{"DCBAEdcbae", 5};

bool accepts(std::string_view acceptText, const Key& key);
float gradeValue(const GradeScale& scale, const Key& key);

// The keys in the order of the labels: A picks label 0, B label 1, ... E
// label 4, in either case. It accepts the same ten keys as fiveGrade.
inline constexpr std::string_view labelOrder = "BCDEAbcdea";

// A fixed string of equal-width labels, `width` characters each, shown in
// `cells` screen columns through `printTemplate`.
struct LabelText {
  const std::string& text;
  std::size_t width;
  int cells;
  std::string_view printTemplate;
};

const LabelText& styleLabels();  // 逃げ 先行 差し 追込 自在
const LabelText& rateLabels();   // 5割上 4割上 3割上 2割上 2割未
const LabelText& trendLabels();  // ↑ ／ → ＼ ↓
const LabelText& markLabels();   // ◎ ○ ▲ △ …

// Label number `number` (from 0) of the label text.
std::string labelAt(const LabelText& labels, std::size_t number);
// The label a key picks: number (position in labelOrder) mod 5.
std::string labelFor(const LabelText& labels, const Key& key);
