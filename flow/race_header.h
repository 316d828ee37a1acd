// The race header line, built from the names of the race's codes.
#pragma once

#include "console/printer.h"
#include "race/race_model.h"

// "府中競馬場 第 11 R ﾚｰｽ条件：オープン戦  ｺｰｽ：芝1700〜2000m  馬場：良", the line
// ended; written with the same print operations on the screen and in the log.
void printRaceHeader(Printer& out, const RaceConditions& race);
