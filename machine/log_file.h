// The race log: one text file, opened for appending, every write on disk at once.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A log that cannot be opened or written; what() names the file and the
// system's error, and for one that cannot be opened also its directory.
class LogFileError : public std::runtime_error {
 public:
  LogFileError(const std::string& path, int error);
  static LogFileError opening(const std::string& path, int error);

 private:
  explicit LogFileError(const std::string& message) : std::runtime_error(message) {}
};

class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens `path` for appending, creating it when missing. When the last 128
  // bytes of the file hold an end-of-file mark (byte 26), the file is cut at
  // the first such byte, so that new text replaces the mark.
  void open(const std::string& path);
  // Writes the bytes straight to the file.
  void write(std::string_view bytes);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};
