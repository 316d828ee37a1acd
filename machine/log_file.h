// The race log: one text file, opened for appending, every write on disk at once.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/file_system.h"

// A log that cannot be opened or written; what() names the file and the
// system's error, and for one that cannot be opened also its directory.
class LogFileError : public std::runtime_error {
 public:
  LogFileError(const std::string& path, int error);
  static LogFileError opening(const std::string& path, int error);

 private:
  explicit LogFileError(const std::string& message) : std::runtime_error(message) {}
};

// A log that is not as the run being resumed left it (shorter, other bytes,
// removed): the resume writes nothing.
class LogChanged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LogFile;

// The run's journal as the log sees it (machine/journal.h): told where each
// log was opened; while a lost run is replayed, it hands back where the run
// opened the log, and the log checks what the program writes against the
// file instead of writing it again.
class LogJournal {
 public:
  struct Replayed {
    std::int64_t length = 0;  // the log's length when the run opened it
    bool dry = false;         // only checked: nothing is written at all
  };
  virtual ~LogJournal() = default;
  // Before `file` opens `path`: the run's opening when this one is replayed
  // (the file then hears endReplay at the end of the replay), or nothing.
  virtual std::optional<Replayed> replayedOpen(const std::string& path, LogFile& file) = 0;
  // After a live opening: the log's length once its end-of-file mark is cut.
  virtual void opened(const std::string& path, std::int64_t length) = 0;
  // Before a replayed write: the log's length the run wrote down after it,
  // or nothing once the replay has passed the run's last record.
  virtual std::optional<std::int64_t> replayedWrite() = 0;
  // After a write that is not replayed: the log's length now.
  virtual void wrote(std::int64_t length) = 0;
  virtual void closed(LogFile& file) = 0;
};

class LogFile {
 public:
  explicit LogFile(LogJournal* journal = nullptr, FileSystem& files = systemFiles())
      : journal_(journal), files_(files) {}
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

  // The replay of a lost run has reached the key wait after its last record:
  // the file must hold no more than the run wrote (else LogChanged); later
  // writes are appended.
  void endReplay();

 private:
  void openReplayed(const std::string& path, const LogJournal::Replayed& run);
  void writeReplayed(std::string_view bytes);
  void release();

  LogJournal* journal_ = nullptr;
  FileSystem& files_;
  int fd_ = -1;
  std::string path_;
  // While a lost run is replayed: checked, not written again.
  bool replaying_ = false;
  bool dry_ = false;
  // The log's length as the program has written it.
  std::int64_t position_ = 0;
};
