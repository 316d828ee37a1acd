// A race on the scripted console with the entry table's grid on a filled
// background, for the correction editor's tests.
#pragma once

#include <cmath>
#include <vector>

#include "race/program.h"
#include "tests/screen_fixture.h"

struct EditorFixture : ScreenFixture {
  Program program{console};

  // A race of the class and count with a fresh table, the background filled
  // (9, or 5 with the liquid-crystal title colour 7) and the grid drawn as the
  // entry table draws it.
  void startRace(float runnerCount, std::int16_t raceClass = 2, std::int16_t going = 3,
                 bool marks = true, float background = 9) {
    program.race.runnerCount = runnerCount;
    program.race.raceClass = raceClass;
    program.race.going = going;
    program.race.usePaperMarks = marks ? 1.0f : 0.0f;
    program.race.useOwnMarks = marks ? 1.0f : 0.0f;
    program.race.backgroundColour = background;
    program.race.titleColour = background == 9 ? 5.0f : 7.0f;
    program.table = createRunnerTable(runnerCount);
    program.input.singleCell = 1;
    console.clearScreen();
    console.fillRegion(0, 0, static_cast<int>(background));
    const int bottom = static_cast<int>(std::lround(16 * runnerCount + 48));
    console.drawBox(64, 32, 618, bottom, 6);
    for (int y = 32; y <= bottom; y += 16) console.drawLine(64, y, 618, y, 6);
    for (int x = 96; x <= 618; x += 48) console.drawLine(x, 32, x, bottom, 6);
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
    const int left = 49 + 48 * column, top = 33 + 16 * row;
    for (int y = top; y < top + 15; ++y)
      for (int x = left; x < left + 47; ++x)
        if (machine.plane().pixel(x, y) != colour) return false;
    return changedPixels() == 47u * 15u;
  }

  std::vector<int> gridPlane;
};
