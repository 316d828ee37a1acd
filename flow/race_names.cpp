/*
 * Turns the race's numeric codes into names and joins them into the header line. Each name
 * function keeps a static table and leaves the lookup to entry, so the order of a table must
 * follow its codes.
 */
#include "flow/race_names.h"

#include <array>
#include <span>

#include "machine/sjis.h"

namespace {

const std::string& entry(std::span<const std::string* const> names, int code) {
  // Static because a reference to it is returned.
  static const std::string none;
  // Code 0 has to be caught by the first test: it would pass the second and then index before the
  // table. With five names, 5 gives names[4] and 6 the empty text.
  if (code < 1 || static_cast<std::size_t>(code) > names.size()) return none;
  return *names[static_cast<std::size_t>(code - 1)];
}

}  // namespace

const std::string& racecourseName(int racecourse) {
  static const std::array names{&SJ("府中"), &SJ("中山"), &SJ("阪神"), &SJ("京都"), &SJ("福島"),
                                &SJ("中京"), &SJ("札幌"), &SJ("函館"), &SJ("新潟"), &SJ("小倉")};
  return entry(names, racecourse);
}

const std::string& className(int raceClass) {
  static const std::array names{&SJ("新馬・未勝利戦"), &SJ("500万〜900万下"), &SJ("1500万下"),
                                &SJ("オープン戦"), &SJ("障害戦")};
  return entry(names, raceClass);
}

const std::string& distanceName(int distanceClass) {
  static const std::array names{&SJ("1200m以下"), &SJ("1400〜1600m"), &SJ("1700〜2000m"),
                                &SJ("2100〜2400m"), &SJ("2500m以上")};
  return entry(names, distanceClass);
}

const std::string& surfaceName(int surface) {
  static const std::array names{&SJ("芝"), &SJ("ダート")};
  return entry(names, surface);
}

const std::string& goingName(int going) {
  static const std::array names{&SJ("良"), &SJ("稍重"), &SJ("重"), &SJ("不良")};
  return entry(names, going);
}

// A code outside its table leaves its place in the line empty.
void printRaceHeader(Printer& out, const RaceConditions& race) {
  out.printText(racecourseName(race.racecourse));
  out.printText(SJ("競馬場"));
  out.printText(SJ(" 第"));
  out.printNumber(race.raceNumber);
  out.printText(SJ("R ﾚｰｽ条件："));
  out.printText(className(race.raceClass));
  out.printText(SJ("  ｺｰｽ："));
  out.printText(surfaceName(race.surface));
  out.printText(distanceName(race.distanceClass));
  out.printText(SJ("  馬場："));
  out.printLine(goingName(race.going));
}
