/*
 * Turns a key into a grade number or a display label through its position in a text, where
 * position 0 means not found.
 */
#include "race/grades.h"

#include "machine/sjis.h"

bool accepts(std::string_view acceptText, const Key& key) {
  return sjis::positionOf(acceptText, key) != 0;
}

// The remainder folds a longer valueText onto grades 1 to size: with size 5, position 7 gives 3,
// and position 5 gives 1, as does an unknown key.
float gradeValue(const GradeScale& scale, const Key& key) {
  auto position = sjis::positionOf(scale.valueText, key);
  return static_cast<float>(position % static_cast<std::size_t>(scale.size) + 1);
}

const LabelText& styleLabels() {
  static const LabelText labels{SJ("逃げ先行差し追込自在"), 2, 4, "&  &"};
  return labels;
}

const LabelText& rateLabels() {
  static const LabelText labels{SJ("5割上4割上3割上2割上2割未"), 3, 5, "&   &"};
  return labels;
}

const LabelText& trendLabels() {
  static const LabelText labels{SJ("↑／→＼↓"), 1, 2, "&&"};
  return labels;
}

const LabelText& markLabels() {
  static const LabelText labels{SJ("◎○▲△…"), 1, 2, "&&"};
  return labels;
}

// Labels count from 0: number 1 at width 2 starts at character 3, which is 先行 in the style labels.
std::string labelAt(const LabelText& labels, std::size_t number) {
  return sjis::characters(labels.text, number * labels.width + 1, labels.width);
}

std::string labelFor(const LabelText& labels, const Key& key) {
  return labelAt(labels, sjis::positionOf(labelOrder, key) % 5);
}
