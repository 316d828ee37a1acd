/*
 * Prints the marks as a table and a pick line in three segments. Called in the order favourite,
 * rivals, outsiders, the segments make one line; the headings passed in are what differs between
 * screen and log.
 */
#include "prediction/race_log.h"

#include <cstddef>

#include "machine/sjis.h"

namespace {

void printPair(Printer& out, const PickPair& pair) {
  out.printNumber(pair.low);
  out.printText("-");
  out.printNumber(pair.high);
}

}  // namespace

void writeMarkBlock(Printer& log, const RaceConditions& race, const RunnerTable& table) {
  log.printLine(SJ("馬番") + SJ("  Comp予想"));
  for (int horse = 1; horse <= lastHorseNumber(race.runnerCount); ++horse)
    log.printFieldLine("##       &&",
                       {static_cast<float>(horse), table.mark[static_cast<std::size_t>(horse)]});
}

const PickHeadings& screenHeadings() {
  // The members are references: brace initialisation keeps any temporary bound to them alive as
  // long as this static object.
  static const PickHeadings headings{SJ(" ｜対抗"), SJ(" ｜穴")};
  return headings;
}

const PickHeadings& logHeadings() {
  static const PickHeadings headings{SJ("　対抗"), SJ("　穴")};
  return headings;
}

void printFavouriteSegment(Printer& out, const Picks& picks) {
  out.printText(SJ("本命"));
  printPair(out, picks.favourite);
}

void printRivalSegment(Printer& out, const Picks& picks, const PickHeadings& headings) {
  out.printText(headings.rivals);
  printPair(out, picks.rivals[0]);
  out.printText("  ");
  printPair(out, picks.rivals[1]);
}

void printOutsiderSegment(Printer& out, const Picks& picks, const PickHeadings& headings) {
  out.printText(headings.outsiders);
  for (std::size_t k = 0; k < picks.outsiders.size(); ++k) {
    // The gap goes before every pair but the first, so two or three pairs leave no trailing
    // blanks.
    if (k > 0) out.printText("  ");
    printPair(out, picks.outsiders[k]);
  }
  out.printLine("");
}
