// One run of the program, from its title to the restart or the end: the
// state the race dialogue keeps between its steps, the console it works
// through, and the race log. A restart makes a new one. Each step takes
// only the parts it uses: the console and the race state mostly, the whole
// run where it writes the log.
#pragma once

#include <array>

#include "console/console.h"
#include "console/log_printer.h"
#include "machine/log_file.h"
#include "race/race_model.h"

// How the field inputs walk the table (see runners/field_input.h). The
// current runner is a real because it walks up to a runner count that may
// be fractional.
struct FieldInputMode {
  bool singleCell = false;
  float currentRunner = 0;
  int inputColumn = 0;
};

// What the steps of one race keep: the conditions, the table, how the field
// inputs walk it, and the horses placed 1 to 7 (index 0 unused).
struct RaceState {
  RaceConditions race;
  RunnerTable table;
  FieldInputMode input;
  std::array<float, 8> rankedHorse{};
};

// The race log: its file, and the print operations directed to it.
struct RaceLogFile {
  explicit RaceLogFile(Machine& m) : file{m.logJournal(), m.files()}, printer{file, m} {}
  LogFile file;
  LogPrinter printer;
};

struct ProgramRun {
  // A new run is a start of the program: its journal hears of it.
  explicit ProgramRun(Console& c) : console(c), log(c.machine()) { c.machine().runStarted(); }

  Console& console;
  RaceState state;
  RaceLogFile log;

  // Whether the race's lines also go to the log.
  bool logging() const { return state.race.logEnabled && log.file.isOpen(); }
};
