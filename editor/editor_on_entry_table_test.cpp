// The editor's cursor walked over every cell of the table as the data entry
// draws it: at every wait exactly the cell under the cursor is dark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/correction_editor.h"
#include "runners/entry_table.h"
#include "test_support/editor_fixture.h"

namespace {

struct Position {
  int row;
  int column;
};

struct EditorOnEntryTableTest : EditorFixture {
  void drawTable(float runnerCount, RaceClass raceClass) {
    startRace(runnerCount, raceClass);
    console.clearScreen();
    console.fillRegion(0, 0, 9);
    console.setColour(6);
    drawEntryTable(console, state.race);
    console.setColour(7);
    gridPlane = planePixels();
  }
};

}  // namespace

TEST_F(EditorOnEntryTableTest, EveryCellDarkensAloneAndEscapeRestoresTheTable) {
  // The grid is the same for every class; each count is walked in another one.
  const struct {
    float count;
    std::int16_t raceClass;
  } races[] = {{5, 1}, {5.5f, 5}, {18, 2}};
  for (const auto& [count, raceClass] : races) {
    drawTable(count, RaceClass{raceClass});
    const int n = lastHorseNumber(count);
    // Right along each row and on to the next; then once more down and up
    // across the wrap, and left across column 1.
    std::string moves;
    std::vector<Position> expected{{1, 1}};
    Position at{1, 1};
    auto step = [&](char key) {
      moves += key;
      if (key == '6') at.column = at.column % 10 + 1;
      if (key == '4') at.column = at.column == 1 ? 10 : at.column - 1;
      if (key == '2') at.row = at.row % n + 1;
      if (key == '8') at.row = at.row == 1 ? n : at.row - 1;
      expected.push_back(at);
    };
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c < 10; ++c) step('6');
      step('2');
    }
    for (char key : std::string("8822446")) step(key);

    auto frames = std::make_shared<std::vector<bool>>();
    frontend.onFrame(
        [this, frames, &expected](const TextScreen&, const GraphicPlane&, FrameCause cause) {
          if (cause != FrameCause::KeyWait) return;
          const std::size_t k = frames->size();
          frames->push_back(k < expected.size() &&
                            onlyCellPainted(expected[k].row, expected[k].column, 0));
        });
    // One frame per key: the last, before ESC, shows the final move.
    frontend.type(moves).key(keys::kEscape);
    runCorrectionEditor(console, state);
    frontend.onFrame(nullptr);

    ASSERT_EQ(frames->size(), expected.size()) << count << " class " << raceClass;
    for (std::size_t k = 0; k < expected.size(); ++k)
      EXPECT_TRUE((*frames)[k]) << count << " runners, class " << raceClass << ", frame " << k
                                << " at " << expected[k].row << "," << expected[k].column;
    EXPECT_EQ(changedPixels(), 0u) << count << " class " << raceClass;
  }
}
