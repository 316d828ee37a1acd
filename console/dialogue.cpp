/*
 * Asks questions at a fixed place until the answer is acceptable. Each pass blanks the question's
 * cells and places the cursor again, because the blanking ends its line. Malformed lines are
 * refused inside Console's line input; the loops here check only the key or the range.
 */
#include "console/dialogue.h"

#include "console/values.h"

Key askYesNo(Console& console, int row, int column, std::string_view prompt) {
  Key answer;
  while (!isYes(answer) && !isNo(answer)) {
    console.placeCursor(row, column);
    console.printLine(blanks(kYesNoQuestionCells));
    console.placeCursor(row, column);
    console.printText(prompt);
    answer = console.readKey();
    console.echoKey(answer);
  }
  return answer;
}

std::string askInRange(Console& console, int row, int column, std::string_view lead,
                       std::string_view prompt, float low, float high) {
  std::string answer;
  float value = 0;
  do {
    console.placeCursor(row, column);
    console.printLine(blanks(kLineQuestionCells));
    console.placeCursor(row, column);
    if (!lead.empty()) console.printText(lead);
    answer = console.readLine(prompt);
    // Text without a leading number counts as 0, so it is refused only when 0 lies outside the
    // range.
    value = numericValue(answer);
  } while (value < low || value > high);
  return answer;
}

float askNumberInRange(Console& console, int row, int column, std::string_view prompt, float low,
                       float high) {
  float value = 0;
  // The check comes before the first question, so a range that contains 0 returns 0 without
  // asking.
  while (value < low || value > high) {
    console.placeCursor(row, column);
    console.printLine(blanks(kLineQuestionCells));
    console.placeCursor(row, column);
    value = console.readNumber(prompt);
  }
  return value;
}

void clearDialogueArea(Console& console) {
  for (int row = 9; row <= 20; ++row) {
    console.placeCursor(row, 1);
    console.printText(blanks(kRowBlanks));
  }
}

void blankPromptRow(Console& console, int promptRow) {
  console.placeCursor(promptRow, 1);
  console.printLine(blanks(kRowBlanks));
}
