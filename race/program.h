// The state of one run of the program, from its title to the restart or the
// end, and the console and log it works through. A restart makes a new one.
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

struct Program {
  // A new program state is a start of the program: its journal hears of it.
  explicit Program(Console& c) : console(c) { c.machine().runStarted(); }

  Console& console;
  RaceConditions race;
  RunnerTable table;
  FieldInputMode input;
  // Horse numbers placed 1 to 7 (index 0 unused).
  std::array<float, 8> rankedHorse{};
  LogFile logFile{console.machine().logJournal()};
  LogPrinter log{logFile, console.machine()};

  bool logging() const { return race.logEnabled && logFile.isOpen(); }
};
