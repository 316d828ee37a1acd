// The names of the race's codes, and the race header line built from them.
#pragma once

#include <string>

#include "console/printer.h"
#include "race/race_model.h"

// Each is indexed by its code from 1; a code outside the table gives an empty text.
const std::string& racecourseName(int racecourse);
const std::string& className(int raceClass);
const std::string& distanceName(int distanceClass);
const std::string& surfaceName(int surface);
const std::string& goingName(int going);

// "府中競馬場 第 11 R ﾚｰｽ条件：オープン戦  ｺｰｽ：芝1700〜2000m  馬場：良", the line
// ended; written with the same print operations on the screen and in the log.
void printRaceHeader(Printer& out, const RaceConditions& race);
