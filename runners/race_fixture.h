// A Program over the scripted console, with a race already stated, for the
// screen tests of the runner data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/program.h"
#include "race/table_layout.h"
#include "tests/screen_fixture.h"

struct RaceFixture : ScreenFixture {
  Program p{console};

  // A race as the set-up leaves it: conditions stated, table created, and
  // an empty screen.
  void stateRace(float runnerCount, RaceClass raceClass = RaceClass::open,
                 Going going = Going::good, bool paperMarks = true, bool ownMarks = true) {
    console.clearScreen();
    p.input = FieldInputMode{};
    p.race.runnerCount = runnerCount;
    p.race.racecourse = Racecourse::fuchu;
    p.race.raceNumber = 11;
    p.race.raceClass = raceClass;
    p.race.distanceClass = DistanceClass::from1700To2000m;
    p.race.surface = Surface::turf;
    p.race.going = going;
    p.race.usePaperMarks = paperMarks;
    p.race.useOwnMarks = ownMarks;
    p.race.backgroundColour = 9;
    p.race.titleColour = 5;
    p.table = createRunnerTable(runnerCount);
  }

  // One cell's input: exactly runner `runner`, anchored at `inputColumn`.
  void singleCellAt(float runner, int inputColumn = 0) {
    p.input.singleCell = true;
    p.input.currentRunner = runner;
    p.input.inputColumn = inputColumn;
  }

  // Records the given row afresh each time the program waits for a key.
  void recordRowAtEveryKey(int r) {
    auto rows = std::make_shared<std::vector<std::string>>();
    recorded_ = rows;
    frontend.onFrame([rows, r](const TextScreen& s, const GraphicPlane&, FrameCause cause) {
      if (cause == FrameCause::KeyWait) rows->push_back(s.rowText(r));
    });
  }
  const std::vector<std::string>& recorded() const { return *recorded_; }

  int pixel(int x, int y) const { return machine.plane().pixel(x, y); }

  // A row's expected text: `column - 1` blanks, then the text, padded.
  static std::string at(int column, const std::string& utf8) {
    return pad(std::string(static_cast<std::size_t>(column - 1), ' ') + utf8);
  }

 private:
  std::shared_ptr<std::vector<std::string>> recorded_ =
      std::make_shared<std::vector<std::string>>();
};
