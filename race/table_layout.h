// Where the entry table lies: its text rows and columns, the pixels of its
// grid, the seed pixel of each cell and the Comp column. Every step that
// prints into the table, draws it or darkens a cell reads its place here.
#pragma once

#include <string_view>

#include "console/values.h"
#include "machine/device.h"
#include "machine/palette.h"
#include "race/race_model.h"

// Text rows: the header, then horse number i on row i + 3.
inline constexpr int kTableHeaderRow = 3;
inline constexpr int kRunnerRowOffset = 3;
constexpr int runnerRow(int horse) { return horse + kRunnerRowOffset; }
// A runner walked as a real (the field inputs' current runner), made whole.
inline int runnerRow(float runner) {
  return roundToWhole(static_cast<double>(runner) + kRunnerRowOffset);
}

// The rows below the table, made whole from the runner count: the banner
// (later the editor's title), the prompts and the closing question.
inline int bannerRow(const RaceConditions& race) {
  return roundToWhole(static_cast<double>(race.runnerCount) + 4);
}
inline int promptRow(const RaceConditions& race) {
  return roundToWhole(static_cast<double>(race.runnerCount) + 5);
}
inline int closingRow(const RaceConditions& race) {
  return roundToWhole(static_cast<double>(race.runnerCount) + 6);
}

// The column where the race set-up's questions and menus, and the field
// inputs' prompts below the table, start.
inline constexpr int kQuestionColumn = 10;

// Text columns: "馬番" at 9 and each horse number right-aligned in 10 and 11;
// the header text from 13, one six-column cell per data column.
inline constexpr int kHorseHeadingColumn = 9;
inline constexpr int kHorseNumberColumn = 10;
inline constexpr int kHeaderTextColumn = 13;
inline constexpr int kDataColumns = 10;
inline constexpr int kDataCellWidth = 6;
// The anchor text column of data column c (its fourth text column, 6c + 10),
// by which the fields from data column 3 on place their cells.
inline constexpr int kAnchorOffset = 3;
constexpr int anchorColumn(int dataColumn) {
  return kHeaderTextColumn + kDataCellWidth * (dataColumn - 1) + kAnchorOffset;
}

// The Comp column after the data columns: its heading ends the header text
// ("Comp" at 74 to 77) and each runner's mark stands at column 75.
inline constexpr std::string_view kCompHeading = " Comp";
inline constexpr int kMarkColumn = 75;

// The grid on the graphic plane, in pixels: a box from (64, 32), the corner
// of the horse heading's cell on the header row, to (618, bottom), a line
// along the top of every text row and one at the left edge of every data
// column (from x = 96, every 48 pixels), all in the table's colour, which
// also stops the editor's fill.
inline constexpr int kTableLeft = (kHorseHeadingColumn - 1) * kCellWidth;
inline constexpr int kTableRight = 618;
inline constexpr int kTableTop = (kTableHeaderRow - 1) * kCellHeight;
inline constexpr int kRowHeight = kCellHeight;
inline constexpr int kFirstColumnLine = (kHeaderTextColumn - 1) * kCellWidth;
inline constexpr int kColumnLineStep = kDataCellWidth * kCellWidth;
inline constexpr int kGridColour = colours::kTable;

// The bottom line, 16 × runnerCount + 48 (the header row and the runner
// rows below the top): unrounded (the row lines stop at it) and made whole
// (the box and the column lines reach it).
inline double tableBottomValue(float runnerCount) {
  return kRowHeight * static_cast<double>(runnerCount) + (kTableTop + kRowHeight);
}
inline int tableBottom(float runnerCount) { return roundToWhole(tableBottomValue(runnerCount)); }

// The pixel inside data column c of runner row i from which the editor
// fills that cell: one right of the column's line and one below the row's
// (49 + 48c, 33 + 16i).
constexpr int seedX(int dataColumn) {
  return kFirstColumnLine + kColumnLineStep * (dataColumn - 1) + 1;
}
constexpr int seedY(int runner) { return kTableTop + kRowHeight * runner + 1; }
static_assert(seedX(1) == 97 && seedY(1) == 49 && anchorColumn(3) == 28);

// Draws the grid for the runner count on anything with drawBox and drawLine
// (the console, or a bare graphic plane in the tests and the benchmark).
// With a fractional count the last row line stops above the box's bottom.
template <class Canvas>
void drawTableGrid(Canvas& canvas, float runnerCount) {
  const double bottomValue = tableBottomValue(runnerCount);
  const int bottom = tableBottom(runnerCount);
  canvas.drawBox(kTableLeft, kTableTop, kTableRight, bottom, kGridColour);
  for (int y = kTableTop; static_cast<double>(y) <= bottomValue; y += kRowHeight)
    canvas.drawLine(kTableLeft, y, kTableRight, y, kGridColour);
  for (int x = kFirstColumnLine; x <= kTableRight; x += kColumnLineStep)
    canvas.drawLine(x, kTableTop, x, bottom, kGridColour);
}
