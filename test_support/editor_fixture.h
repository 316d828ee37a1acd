// A stated race (test_support/race_fixture.h) with the entry table's grid on a
// filled background, for the correction editor's tests.
#pragma once

#include <vector>

#include "race/table_layout.h"
#include "test_support/race_fixture.h"

struct EditorFixture : RaceFixture {
  // A race of the class and count with a fresh table, the background filled
  // (9, or 5 with the liquid-crystal title colour 7) and the grid drawn as the
  // entry table draws it; the field inputs take one cell, as after the entry.
  void startRace(float runnerCount, RaceClass raceClass = RaceClass::upTo9Million,
                 Going going = Going::heavy, bool marks = true, int background = 9) {
    stateRace(runnerCount, raceClass, going, marks, marks);
    state.race.backgroundColour = background;
    state.race.titleColour = background == 9 ? 5 : 7;
    state.input.singleCell = true;
    console.fillRegion(0, 0, background);
    drawTableGrid(console, runnerCount);
    gridPlane = planePixels();
  }

  std::vector<int> planePixels() const {
    std::vector<int> pixels;
    pixels.reserve(kPlaneWidth * kPlaneHeight);
    for (int y = 0; y < kPlaneHeight; ++y)
      for (int x = 0; x < kPlaneWidth; ++x) pixels.push_back(machine.plane().pixel(x, y));
    return pixels;
  }

  // The pixels of the plane that are not as the grid left them.
  std::size_t changedPixels() const {
    std::size_t changed = 0;
    for (int y = 0, i = 0; y < kPlaneHeight; ++y)
      for (int x = 0; x < kPlaneWidth; ++x, ++i)
        changed += machine.plane().pixel(x, y) != gridPlane[static_cast<std::size_t>(i)];
    return changed;
  }

  // True when every pixel inside the four lines of cell (row, column) has the
  // colour and every other pixel of the plane is as the grid left it: exactly
  // that one cell is painted.
  bool onlyCellPainted(int row, int column, int colour) const {
    const int left = seedX(column), top = seedY(row);
    for (int y = top; y < top + 15; ++y)
      for (int x = left; x < left + 47; ++x)
        if (machine.plane().pixel(x, y) != colour) return false;
    return changedPixels() == 47u * 15u;
  }

  std::vector<int> gridPlane;
};
