// Where the entry table lies: its text rows and columns, the pixels of its
// grid, the seed pixel of each cell and the Comp column. Every step that
// prints into the table, draws it or darkens a cell reads its place here.
#pragma once

#include <string_view>

#include "console/values.h"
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

// Text columns: "馬番" at 9 and each horse number right-aligned in 10 and 11;
// the header text from 13, one six-column cell per data column.
inline constexpr int kHorseHeadingColumn = 9;
inline constexpr int kHorseNumberColumn = 10;
inline constexpr int kHeaderTextColumn = 13;
inline constexpr int kDataColumns = 10;
inline constexpr int kDataCellWidth = 6;
// The anchor text column of data column c (its fourth text column), by which
// the fields from data column 3 on place their cells.
constexpr int anchorColumn(int dataColumn) { return 6 * dataColumn + 10; }

// The Comp column after the data columns: its heading ends the header text
// ("Comp" at 74 to 77) and each runner's mark stands at column 75.
inline constexpr std::string_view kCompHeading = " Comp";
inline constexpr int kMarkColumn = 75;

// The grid on the graphic plane, in pixels: a box from (64, 32) to (618,
// bottom), a line under every 16-pixel row and one every 48 pixels from
// x = 96, all in colour 6, which also stops the editor's fill.
inline constexpr int kTableLeft = 64;
inline constexpr int kTableRight = 618;
inline constexpr int kTableTop = 32;
inline constexpr int kRowHeight = 16;
inline constexpr int kFirstColumnLine = 96;
inline constexpr int kColumnLineStep = 48;
inline constexpr int kGridColour = 6;

// The bottom line, 16 × runnerCount + 48: unrounded (the row lines stop at
// it) and made whole (the box and the column lines reach it).
inline double tableBottomValue(float runnerCount) {
  return 16.0 * static_cast<double>(runnerCount) + 48;
}
inline int tableBottom(float runnerCount) { return roundToWhole(tableBottomValue(runnerCount)); }

// The pixel inside data column c of runner row i from which the editor
// fills that cell.
constexpr int seedX(int dataColumn) { return 49 + 48 * dataColumn; }
constexpr int seedY(int runner) { return 33 + 16 * runner; }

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
