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
  void printNumberLine(float value) {
    printNumber(value);
    endLine();
  }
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
