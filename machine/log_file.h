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

// A log the program writes, as the journal hands its bytes on.
struct LiveLog {
  FileSystem* files = nullptr;
  int fd = -1;
  std::string path;
  bool created = false;  // made by this opening: its folder is synced after
};

// The run's journal as the log sees it (machine/journal.h). While a lost run
// is replayed it hands back where the run opened the log and where each
// write ended, and the log checks what the program writes against the file
// instead of writing it again; a live log's bytes go through it, so that
// the journal is on disk before the log changes.
class LogJournal {
 public:
  struct Replayed {
    std::int64_t length = 0;  // the log's length when the run opened it
    bool dry = false;         // only checked: nothing is written at all
  };
  virtual ~LogJournal() = default;
  // Before a log opens `path`: the run's opening when this one is replayed,
  // or nothing.
  virtual std::optional<Replayed> replayedOpen(const std::string& path) = 0;
  // Before a replayed write: the log's length the run wrote down after it,
  // or nothing once the replay has passed the run's last record.
  virtual std::optional<std::int64_t> replayedWrite() = 0;
  // The replayed write meant for `from` found other text there: it and the
  // run's later writes go on at `at`, the log's end.
  virtual void moved(std::int64_t from, std::int64_t at) = 0;
  // A write replayed past the run's last record: the log's length after it.
  virtual void wrote(std::int64_t length) = 0;
  // True once the replay is over: the log's writes are the run's own.
  virtual bool live() const = 0;
  // The replay is over: the log goes on at its end, `length`.
  virtual void goesOnAt(const LiveLog& log, std::int64_t length) = 0;
  // A live opening: the log's length once its end-of-file mark is cut
  // (`cut`: the file is longer, and is cut there).
  virtual void opened(const LiveLog& log, std::int64_t length, bool cut) = 0;
  // A live write: its bytes wait in the journal for the next key wait.
  virtual void writeAhead(std::string_view bytes) = 0;
  // Before the log closes: what waits is written, and the log synced.
  virtual void closing() = 0;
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
  // Writes the bytes to the file: at once without a journal, else through
  // it, at the next key wait.
  void write(std::string_view bytes);
  void close();
  bool isOpen() const { return fd_ >= 0 || absent_; }

 private:
  // Where the file's text ends once its end-of-file mark is cut; `cut` when
  // the file is longer.
  std::int64_t endOfText(int fd, std::int64_t size, bool& cut);
  // The replay of a lost run's opening and writes: what the file holds
  // where the run's text went must be that text (else it goes on at the
  // end); what is missing is written now.
  void openReplayed(const std::string& path, const LogJournal::Replayed& run);
  void writeReplayed(std::string_view bytes);
  // The replay is over: the run goes on after what the file holds.
  void endReplay();
  void release();

  LogJournal* journal_ = nullptr;
  FileSystem& files_;
  int fd_ = -1;
  std::string path_;
  // While a lost run is replayed: checked, not written again (`dry`: nothing
  // written at all).
  bool replaying_ = false;
  bool dry_ = false;
  // A check's log that the replay would make again (see openReplayed).
  bool absent_ = false;
  // The log's length as the program has written it (without a journal, and
  // in a replay).
  std::int64_t position_ = 0;
};
