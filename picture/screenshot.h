// Screenshots: the picture saved as a PNG file named after the local time,
// never over an existing file.
#pragma once

#include <string>

#include "machine/clock.h"
#include "picture/picture.h"

struct ScreenshotResult {
  bool saved = false;
  std::string name;   // the file's name, when saved
  std::string error;  // why it was not saved
};

// The name for a screenshot taken at `now`: "triven-YYYYMMDD-HHMMSS.png",
// or with "-2", "-3" ... before ".png" for the second, third ... attempt.
std::string screenshotName(const DateTime& now, int attempt = 1);

// Saves the picture in `directory` (the current directory by default) under
// the first free screenshotName. The file is created exclusively, so nothing
// is ever overwritten; a write that fails (a read-only directory, a full
// disk) leaves no file behind.
ScreenshotResult saveScreenshot(const Picture& picture, const DateTime& now,
                                const std::string& directory = ".");

// One line for the user: "triven: screenshot triven-….png saved" or
// "triven: screenshot not saved: <reason>".
std::string screenshotMessage(const ScreenshotResult& result);
