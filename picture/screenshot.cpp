/*
 * Turns a picture into PNG bytes and stores them under the first name not yet taken. The encoding
 * is done once, before any file exists; the loop then only looks for a name. Once a file has been
 * created the loop ends, with success or with the error, and the result feeds the one-line
 * message.
 */
#include "picture/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "machine/file_system.h"
#include "picture/png.h"

namespace {

// Tries so many names in one second before giving up.
constexpr int kMaxAttempts = 1000;

}  // namespace

std::string screenshotName(const DateTime& now, int attempt) {
  char name[64];
  // The remainders keep non-negative fields to their fixed widths: year 12026 prints as 2026.
  std::snprintf(name, sizeof name, "triven-%04d%02d%02d-%02d%02d%02d", now.year % 10000,
                now.month % 100, now.day % 100, now.hour % 100, now.minute % 100, now.second % 100);
  std::string result = name;
  if (attempt > 1) result += "-" + std::to_string(attempt);
  return result + ".png";
}

ScreenshotResult saveScreenshot(const Picture& picture, const DateTime& now,
                                const std::string& directory) {
  const std::string png = encodePng(picture);
  ScreenshotResult result;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    const std::string name = screenshotName(now, attempt);
    const std::string path = directory.empty() ? name : directory + "/" + name;
    // O_EXCL makes the test for an existing file and the creation one step, so two savers cannot
    // both take a name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      result.error = std::strerror(errno);
      return result;
    }
    // The file is ours from here: on any failure it goes again.
    int error = writeAll(systemFiles(), fd, png);
    bool written = error == 0;
    // EINVAL means the file cannot be synced at all, which does not count as a failed write.
    if (written && ::fsync(fd) != 0 && errno != EINVAL) {
      written = false;
      error = errno;
    }
    // Closing can report a late write error; an earlier error is kept, as it is the cause.
    if (::close(fd) != 0 && written) {
      written = false;
      error = errno;
    }
    if (!written) {
      ::unlink(path.c_str());
      result.error = std::strerror(error);
      return result;
    }
    result.saved = true;
    result.name = name;
    return result;
  }
  result.error = "every name for this second is taken";
  return result;
}

std::string screenshotMessage(const ScreenshotResult& result) {
  if (result.saved) return "triven: screenshot " + result.name + " saved";
  return "triven: screenshot not saved: " + result.error;
}
