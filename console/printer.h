// The print operations, shared by the screen and the log: both produce
// exactly the same characters; only what ending a line means differs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/field_template.h"
#include "console/number_form.h"

class Printer {
 public:
  virtual ~Printer() = default;

  void printText(std::string_view text) { put(text); }
  void printLine(std::string_view text) {
    put(text);
    endLine();
  }
  void printNumber(float value) { put(plainNumber(value)); }
  void printField(std::string_view tmpl, std::initializer_list<FieldValue> values) {
    put(formatFields(tmpl, values));
  }
  void printFieldLine(std::string_view tmpl, std::initializer_list<FieldValue> values) {
    printField(tmpl, values);
    endLine();
  }

 protected:
  virtual void put(std::string_view text) = 0;
  virtual void endLine() = 0;
};

// n blanks (code 32).
inline std::string blanks(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

// How many cells each blanking covers. A whole row is blanked from column 1
// to 79, never into column 80, so that the line end does not wrap.
inline constexpr int kRowBlanks = 79;
// The yes/no question's cells from its column: prompt, key and refused keys.
inline constexpr int kYesNoQuestionCells = 40;
// The line question's cells from its column (10): up to column 78.
inline constexpr int kLineQuestionCells = 69;
// The last column a typed line reaches: a question that refuses a line
// blanks its cells before it asks again, and the shortest blanking, the line
// question's from column 10, ends here. So no refused character is left
// standing.
inline constexpr int kLastLineColumn = 10 + kLineQuestionCells - 1;
// The banner row from column 5 up to column 78, before the editor's title.
inline constexpr int kBannerCellsFromColumn5 = 74;
