// The journal of a run: every key, way out and clock reading the program
// takes, and where each log was opened and how long it was, written as they
// are taken. A lost run (hang-up, SIGTERM, SIGKILL, a crash, a closed window
// or tab, a power cut) is replayed from it without sound or frames and goes
// on, its logs checked against what the run wrote instead of written again.
//
// Write-ahead: what a log will receive is on disk in the journal before the
// log changes. The log's bytes wait in the journal until the program waits
// for its next key (its frame already shown), then the journal is synced and
// the log written; the keys alone are synced within about a second, begun
// at that key wait too, off the path from a key to its frame.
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
  // What was appended is on disk now (before a log changes).
  virtual bool sync() { return true; }
  // ... or within about a second, without waiting.
  virtual void syncSoon() {}
  // True when the key wait has work for the store (a sync to begin, room
  // to make ready): the frame is shown first, so none of it lies between a
  // key and its frame.
  virtual bool dueAtKeyWait() { return false; }
  // That work: what was appended synced within about a second, and the room
  // for the next records made ready.
  virtual void atKeyWait() {}
};

class Journal : public LogJournal {
 public:
  // Where a run is: each state and the one that follows it.
  enum class State {
    Record,   // a new run: every record written as it is taken
    Replay,   // a lost run's records handed back, no frames, no sound ->
    Settle,   // past its last record, up to the next key wait: the logs of
              // the replay still compare what the program writes ->
    Live,     // the resumed run goes on, written after its records
    DryRun,   // a check: replayed with nothing written ->
    Checked,  // past its last record: ends (ReplayChecked) at what it takes next
  };
  enum class Mode { Resume, Check };

  // A new run in `directory`, its records kept in `store` (header written).
  Journal(std::unique_ptr<JournalStore> store, std::string directory);
  // A lost run read from its journal; `store` (none for Check) holds it.
  Journal(std::unique_ptr<JournalStore> store, journal::Contents contents, std::size_t bytes,
          Mode mode);
  ~Journal() override;

  const std::string& directory() const { return directory_; }
  State state() const { return state_; }
  // No frames and no sound till the replay has passed the run's last record.
  bool replaying() const {
    return state_ == State::Replay || state_ == State::DryRun || state_ == State::Checked;
  }
  // True once the resumed run goes on as its own: an error from here on is
  // the run's, before it a refusal of the resume.
  bool live() const override { return state_ == State::Record || state_ == State::Live; }

  // While replaying: the run's next key or clock reading, or nothing once
  // the replay has passed the last record (then the live one is taken and
  // recorded). ResumeRefused when the journal holds something else there.
  std::optional<Key> replayedKey();
  std::optional<DateTime> replayedClock();

  // A key (or way out) and a clock reading the program has just taken.
  void recordKey(const KeyOrWayOut& key);
  void recordClock(const DateTime& time);

  // True when the key wait has work (the logs' bytes, or the store's): the
  // frame is shown before it, and then atKeyWait does it: the journal
  // synced, then the logs given what waited for it (LogFileError when a log
  // cannot take it), then the store's own work.
  bool dueAtKeyWait() { return !waiting_.empty() || (store_ && store_->dueAtKeyWait()); }
  void atKeyWait();

  // Each start of the program (the first, and each new race): the second
  // and later ones start a fresh journal.
  void runStarted();
  // The run ended the program's way (finished, broken off, an error shown):
  // the journal is removed.
  void finish();

  // LogJournal
  std::optional<Replayed> replayedOpen(const std::string& path) override;
  std::optional<std::int64_t> replayedWrite() override;
  void moved(std::int64_t from, std::int64_t at) override;
  void wrote(std::int64_t length) override;
  void goesOnAt(const LiveLog& log, std::int64_t length) override;
  void opened(const LiveLog& log, std::int64_t length, bool cut) override;
  void writeAhead(std::string_view bytes) override;
  void closing() override;

 private:
  // A change a live log waits for.
  struct LogChange {
    enum Kind { Cut, Write } kind = Write;
    std::int64_t at = 0;
    std::string bytes;
  };

  // The next record after those a replay passes over (ways out, moves), or
  // nullptr at the end; at the end the replay is over.
  const journal::Record* next();
  // Past the last record: on to Settle (or Checked).
  void endRecords();
  // At the key wait after the last record (or what a check takes next).
  void settle();
  [[noreturn]] void mismatch(const char* expected);
  void append(const journal::Record& record);
  // The writes of the log open at record `from` moved by earlier runs:
  // each record of a moved write before its move says where it went.
  void applyMoves();
  // The journal cannot be kept: the run goes on without it.
  void lose();
  // The journal synced, then the logs given what waited for it.
  void writeLogs();

  std::unique_ptr<JournalStore> store_;
  std::string directory_;
  State state_ = State::Record;
  journal::Contents contents_;
  std::size_t next_ = 0;
  int starts_ = 0;
  // The open log's writes so far (replayed, then live).
  std::int64_t logWrites_ = 0;
  // The live log, its length after what waits, and what waits.
  std::optional<LiveLog> live_;
  std::int64_t logEnd_ = 0;
  std::vector<LogChange> waiting_;
  std::int64_t firstWaiting_ = 0;  // the number of the first write waiting
};

// A journal kept as a file in the journal folder, locked by this process;
// `background` syncs it within about a second of each record on a thread
// of its own (else only when asked). Its records are stores into a mapping
// of the file, with room made ready ahead of them, where the file system
// allows; else each is a write(2).
std::unique_ptr<JournalStore> fileStore(int fd, std::string path, FileSystem& files = systemFiles(),
                                        bool background = true);
