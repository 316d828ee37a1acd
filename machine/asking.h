// What the program asks for while it waits for a key, beyond what the
// screen shows, for a front-end that says it in words (the page's text for a
// screen reader) or that offers a key its device lacks (a phone's Escape).
// It changes nothing that is shown; the text screen carries it beside the
// cursor, so that every frame holds it.
#pragma once

#include <string>

struct Asking {
  // The row that holds the question; 0: the cursor's row, where a question
  // of the console is answered, at its end.
  int questionRow = 0;
  // The cell of a table the key goes to (a cell being filled, the
  // correction editor's dark cell): its row and its first and last columns
  // (0: none), and its name (Shift-JIS, "3番 斤量").
  int cellRow = 0;
  int cellFirstColumn = 0;
  int cellLastColumn = 0;
  std::string cellName;
  // Escape leaves what is asked (the correction editor).
  bool escapeLeaves = false;
  bool operator==(const Asking&) const = default;
};
