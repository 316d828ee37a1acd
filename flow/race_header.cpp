/*
 * Writes the race line in pieces; the blanks around the race number come from printNumber, since
 * the texts on either side have none there.
 */
#include "flow/race_header.h"

#include "machine/sjis.h"

void printRaceHeader(Printer& out, const RaceConditions& race) {
  out.printText(nameOf(race.racecourse));
  out.printText(SJ("競馬場"));
  out.printText(SJ(" 第"));
  out.printNumber(race.raceNumber);
  out.printText(SJ("R ﾚｰｽ条件："));
  out.printText(nameOf(race.raceClass));
  out.printText(SJ("  ｺｰｽ："));
  out.printText(nameOf(race.surface));
  out.printText(nameOf(race.distanceClass));
  out.printText(SJ("  馬場："));
  out.printLine(nameOf(race.going));
}
