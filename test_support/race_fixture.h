// A program run over the scripted console, with a race already stated, for the
// screen tests of the runner data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/run.h"
#include "race/table_layout.h"
#include "test_support/screen_fixture.h"

struct RaceFixture : ScreenFixture {
  ProgramRun run{console};
  RaceState& state = run.state;

  // A race as the set-up leaves it: conditions stated, table created, and
  // an empty screen.
  void stateRace(float runnerCount, RaceClass raceClass = RaceClass::open,
                 Going going = Going::good, bool paperMarks = true, bool ownMarks = true) {
    console.clearScreen();
    state.input = FieldInputMode{};
    state.race.runnerCount = runnerCount;
    state.race.racecourse = Racecourse::fuchu;
    state.race.raceNumber = 11;
    state.race.raceClass = raceClass;
    state.race.distanceClass = DistanceClass::from1700To2000m;
    state.race.surface = Surface::turf;
    state.race.going = going;
    state.race.usePaperMarks = paperMarks;
    state.race.useOwnMarks = ownMarks;
    state.race.backgroundColour = 9;
    state.race.titleColour = 5;
    state.table = createRunnerTable(runnerCount);
  }

  // One cell's input: exactly runner `runner`, anchored at `inputColumn`.
  void singleCellAt(float runner, int inputColumn = 0) {
    state.input.singleCell = true;
    state.input.currentRunner = runner;
    state.input.inputColumn = inputColumn;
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
