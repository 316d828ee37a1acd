// The system date and time, as the program shows and logs them.
#pragma once

#include <string>

struct DateTime {
  int year = 1995;
  int month = 6;
  int day = 15;
  int hour = 0;
  int minute = 0;
  int second = 0;

  std::string dateText() const;  // yyyy-mm-dd
  std::string timeText() const;  // hh:mm:ss
};

// The local date and time now.
DateTime localNow();
