// The journal of a run: every key, way out and clock reading the program
// takes, and where each log was opened and how long it was, written as they
// are taken. A lost run (hang-up, SIGTERM, SIGKILL, a crash, a closed window
// or tab) is replayed from it without sound or frames and goes on, its logs
// checked against what the run wrote instead of written again.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/file_system.h"
#include "machine/journal_format.h"
#include "machine/key.h"
#include "machine/log_file.h"

// A resume that cannot be made: a journal that is not one triven wrote, or
// one that does not fit the program. Nothing has been written.
class ResumeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown at the end of a checking replay: the journal fits and the logs are
// as the run left them.
struct ReplayChecked {};

// Where a journal's bytes go: a file in the journal folder, or elsewhere
// (the web page keeps them in the browser's storage).
class JournalStore {
 public:
  virtual ~JournalStore() = default;
  // Appends bytes; false when they could not be kept.
  virtual bool append(const std::string& bytes) = 0;
  // Cuts the journal back to its first `length` bytes.
  virtual bool cut(std::size_t length) = 0;
  // Starts a fresh journal (a new race) with the header; false when no new
  // one could be made (the old one is then gone too).
  virtual bool restart(const std::string& header) = 0;
  // The run ended the program's way: the journal is removed.
  virtual void remove() = 0;
};

class Journal : public LogJournal {
 public:
  enum class Mode {
    Record,  // a new run: every record written
    Check,   // a replay that only checks: nothing written, ReplayChecked at its end
    Resume,  // a replay, then the run goes on and is written after the records
  };

  // A new run in `directory`, its records kept in `store` (header written).
  Journal(std::unique_ptr<JournalStore> store, std::string directory);
  // A lost run read from its journal; `store` (none for Check) holds it.
  Journal(std::unique_ptr<JournalStore> store, journal::Contents contents, std::size_t bytes,
          Mode mode);
  ~Journal() override;

  const std::string& directory() const { return directory_; }
  // True until the replay has passed the run's last record: no frames and
  // no sound till then.
  bool replaying() const { return replaying_; }

  // While replaying: the run's next key or clock reading, or nothing once
  // the replay has passed the last record (then the live one is taken and
  // recorded). ResumeRefused when the journal holds something else there.
  // At the first key wait after the last record the logs are checked: they
  // hold nothing the replay did not write.
  std::optional<Key> replayedKey();
  std::optional<DateTime> replayedClock();

  // A key (or way out) and a clock reading the program has just taken.
  void recordKey(const KeyOrWayOut& key);
  void recordClock(const DateTime& time);

  // Each start of the program (the first, and each new race): the second
  // and later ones start a fresh journal.
  void runStarted();
  // The run ended the program's way (finished, broken off, an error shown):
  // the journal is removed.
  void finish();

  // LogJournal
  std::optional<Replayed> replayedOpen(const std::string& path, LogFile& file) override;
  void opened(const std::string& path, std::int64_t length) override;
  std::optional<std::int64_t> replayedWrite() override;
  void wrote(std::int64_t length) override;
  void closed(LogFile& file) override;

 private:
  // The next record after the ways out (which a replay passes over), or
  // nullptr at the end; at the end the replay is over.
  const journal::Record* next();
  // Past the last record: the journal is cut after its last whole record
  // and the run goes live.
  void endRecords();
  // At the key wait after the last record: the replayed logs are checked
  // and go live. A checking replay ends here (ReplayChecked).
  void settle();
  [[noreturn]] void mismatch(const char* expected);
  void append(const journal::Record& record);

  std::unique_ptr<JournalStore> store_;
  std::string directory_;
  Mode mode_ = Mode::Record;
  journal::Contents contents_;
  std::size_t wholeBytes_ = 0;
  std::size_t totalBytes_ = 0;
  std::size_t next_ = 0;
  bool replaying_ = false;
  bool settling_ = false;
  int starts_ = 0;
  std::vector<LogFile*> replayedLogs_;
};

// A journal kept as a file in the journal folder, locked by this process.
std::unique_ptr<JournalStore> fileStore(int fd, std::string path,
                                        FileSystem& files = systemFiles());
