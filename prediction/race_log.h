// The prediction's lines in the race log, and the pick line's segments as
// both the screen and the log print them.
#pragma once

#include <string>

#include "console/printer.h"
#include "prediction/picks.h"
#include "race/race_model.h"

// The mark head, then one row per horse number: the number in 2 cells, 7
// blanks and the mark in a 2-cell field; every line ended.
void writeMarkBlock(Printer& log, const RaceConditions& race, const RunnerTable& table);

// The headings that open the rival and outsider segments: on the screen a
// blank and a full-width bar, in the log an ideographic space.
struct PickHeadings {
  const std::string& rivals;
  const std::string& outsiders;
};
const PickHeadings& screenHeadings();
const PickHeadings& logHeadings();

// The three segments of a pick line; the outsider segment ends the line.
void printFavouriteSegment(Printer& out, const Picks& picks);
void printRivalSegment(Printer& out, const Picks& picks, const PickHeadings& headings);
void printOutsiderSegment(Printer& out, const Picks& picks, const PickHeadings& headings);
