#include "machine/journal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "machine/journal_folder.h"

namespace {

class FileStore : public JournalStore {
 public:
  FileStore(FileSystem& files, int fd, std::string path, bool background)
      : files_(files), fd_(fd), path_(std::move(path)) {
    if (background) syncer_ = std::thread([this] { syncLoop(); });
  }
  ~FileStore() override {
    if (syncer_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
      }
      wake_.notify_one();
      syncer_.join();
    }
    // A journal kept for a resume is on disk before it is let go.
    if (fd_ >= 0 && dirty_.load()) files_.sync(fd_);
    if (fd_ >= 0) files_.close(fd_);
  }
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  bool append(const std::string& bytes) override {
    return fd_ >= 0 && writeAll(files_, fd_, bytes) == 0;
  }
  bool cut(std::size_t length) override {
    return fd_ >= 0 && files_.truncate(fd_, static_cast<std::int64_t>(length)) == 0;
  }
  bool restart(const std::string& header) override {
    // The next race's journal takes the place of the one before in one
    // rename: a loss at any instant leaves one journal, never two.
    std::string error;
    journal::LockedFile fresh;
    if (fd_ >= 0) fresh = journal::createLocked(folderOf(path_), header, error, files_, path_);
    if (fresh.fd < 0) {
      remove();
      return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    files_.close(fd_);
    fd_ = fresh.fd;
    return true;
  }
  void remove() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return;
    files_.unlink(path_);
    files_.close(fd_);
    fd_ = -1;
  }
  bool sync() override {
    std::lock_guard<std::mutex> lock(mutex_);
    dirty_ = false;
    return fd_ >= 0 && files_.sync(fd_) == 0;
  }
  void syncSoon() override {
    if (!syncer_.joinable() || dirty_.exchange(true)) return;
    wake_.notify_one();
  }

 private:
  // Syncs what was appended half a second after the first record since the
  // last sync, so that the keys typed meanwhile go in one sync and an
  // append after a key seldom meets the disk's writing of the same page.
  void syncLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_ || dirty_.load(); });
      if (stop_) break;
      if (!dirty_.load()) continue;
      wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stop_; });
      if (dirty_.exchange(false) && fd_ >= 0) files_.sync(fd_);
    }
  }

  FileSystem& files_;
  int fd_;
  std::string path_;
  std::thread syncer_;
  std::mutex mutex_;  // the descriptor while the thread syncs it
  std::condition_variable wake_;
  std::atomic<bool> dirty_{false};
  bool stop_ = false;
};

}  // namespace

std::unique_ptr<JournalStore> fileStore(int fd, std::string path, FileSystem& files,
                                        bool background) {
  return std::make_unique<FileStore>(files, fd, std::move(path), background);
}

Journal::Journal(std::unique_ptr<JournalStore> store, std::string directory)
    : store_(std::move(store)), directory_(std::move(directory)) {}

Journal::Journal(std::unique_ptr<JournalStore> store, journal::Contents contents, std::size_t bytes,
                 Mode mode)
    : store_(std::move(store)),
      directory_(contents.directory),
      state_(mode == Mode::Check ? State::DryRun : State::Replay),
      contents_(std::move(contents)) {
  applyMoves();
  // A last record cut in the middle of its write is dropped before anything
  // is appended.
  if (mode == Mode::Resume && contents_.wholeBytes != bytes && store_ &&
      !store_->cut(contents_.wholeBytes))
    lose();
}

Journal::~Journal() = default;

void Journal::applyMoves() {
  std::vector<journal::WroteRecord*> writes;
  std::int64_t opening = 0;
  for (journal::Record& record : contents_.records) {
    if (auto* log = std::get_if<journal::LogRecord>(&record)) {
      writes.clear();
      opening = log->length;
    } else if (auto* wrote = std::get_if<journal::WroteRecord>(&record)) {
      writes.push_back(wrote);
    } else if (auto* moved = std::get_if<journal::MovedRecord>(&record)) {
      const auto first = static_cast<std::size_t>(moved->number - 1);
      if (first > writes.size()) continue;
      const std::int64_t from = first == 0 ? opening : writes[first - 1]->length;
      for (std::size_t i = first; i < writes.size(); ++i) writes[i]->length += moved->at - from;
    }
  }
}

void Journal::lose() {
  if (store_) store_->remove();
  store_.reset();
}

const journal::Record* Journal::next() {
  if (state_ != State::Replay && state_ != State::DryRun) return nullptr;
  while (next_ < contents_.records.size() &&
         (std::holds_alternative<journal::WayOutRecord>(contents_.records[next_]) ||
          std::holds_alternative<journal::MovedRecord>(contents_.records[next_])))
    ++next_;
  if (next_ < contents_.records.size()) return &contents_.records[next_];
  endRecords();
  return nullptr;
}

void Journal::mismatch(const char* expected) {
  throw ResumeRefused("its record " + std::to_string(next_ + 1) + " is not the " + expected +
                      " the program takes there");
}

void Journal::endRecords() { state_ = state_ == State::DryRun ? State::Checked : State::Settle; }

void Journal::settle() {
  if (state_ == State::Checked) throw ReplayChecked{};
  if (state_ != State::Settle) return;
  state_ = State::Live;
  // What the replay wrote after the run's records is kept.
  if (store_) store_->syncSoon();
}

std::optional<Key> Journal::replayedKey() {
  const journal::Record* record = next();
  if (record == nullptr) {
    settle();
    return std::nullopt;
  }
  const auto* key = std::get_if<journal::KeyRecord>(record);
  if (key == nullptr) mismatch("key");
  ++next_;
  return key->key;
}

std::optional<DateTime> Journal::replayedClock() {
  const journal::Record* record = next();
  if (record == nullptr) {
    // A check cannot go on without the run's clock: it ends here.
    if (state_ == State::Checked) settle();
    return std::nullopt;
  }
  const auto* clock = std::get_if<journal::ClockRecord>(record);
  if (clock == nullptr) mismatch("clock reading");
  ++next_;
  return clock->time;
}

std::optional<LogJournal::Replayed> Journal::replayedOpen(const std::string& path) {
  const journal::Record* record = next();
  if (record == nullptr) {
    // A check opens no log of its own: it ends here.
    if (state_ == State::Checked) settle();
    return std::nullopt;
  }
  const auto* log = std::get_if<journal::LogRecord>(record);
  if (log == nullptr || log->name != path) mismatch("log");
  ++next_;
  logWrites_ = 0;
  return Replayed{log->length, state_ == State::DryRun};
}

std::optional<std::int64_t> Journal::replayedWrite() {
  ++logWrites_;
  const journal::Record* record = next();
  if (record == nullptr) return std::nullopt;
  const auto* wrote = std::get_if<journal::WroteRecord>(record);
  if (wrote == nullptr) mismatch("log write");
  ++next_;
  return wrote->length;
}

void Journal::moved(std::int64_t from, std::int64_t at) {
  // The run's later writes of this log, still to be replayed, go there too.
  for (std::size_t i = next_; i < contents_.records.size(); ++i) {
    if (std::holds_alternative<journal::LogRecord>(contents_.records[i])) break;
    if (auto* wrote = std::get_if<journal::WroteRecord>(&contents_.records[i]))
      wrote->length += at - from;
  }
  if (state_ == State::DryRun || state_ == State::Checked || !store_) return;
  // On disk before the log changes, so that a later resume finds the text
  // where this one puts it.
  if (!store_->append(journal::format(journal::MovedRecord{logWrites_, at})) || !store_->sync())
    lose();
}

void Journal::wrote(std::int64_t length) { append(journal::WroteRecord{length}); }

void Journal::append(const journal::Record& record) {
  if (!live() && state_ != State::Settle) return;
  if (!store_) return;
  // A journal that cannot be written would resume a run other than this
  // one: it goes, and the run goes on without.
  if (!store_->append(journal::format(record))) lose();
}

void Journal::recordKey(const KeyOrWayOut& key) {
  if (key.isWayOut())
    append(journal::WayOutRecord{key.wayOut()});
  else
    append(journal::KeyRecord{key.key()});
  if (store_) store_->syncSoon();
}

void Journal::recordClock(const DateTime& time) { append(journal::ClockRecord{time}); }

void Journal::opened(const LiveLog& log, std::int64_t length, bool cut) {
  append(journal::LogRecord{log.path, length});
  live_ = log;
  logWrites_ = 0;
  logEnd_ = length;
  firstWaiting_ = 1;
  waiting_.clear();
  if (cut) waiting_.push_back({LogChange::Cut, length, {}});
}

void Journal::goesOnAt(const LiveLog& log, std::int64_t length) {
  live_ = log;
  logEnd_ = length;
  firstWaiting_ = logWrites_ + 1;
  waiting_.clear();
}

void Journal::writeAhead(std::string_view bytes) {
  if (waiting_.empty() || waiting_.back().kind == LogChange::Cut) firstWaiting_ = logWrites_ + 1;
  ++logWrites_;
  waiting_.push_back({LogChange::Write, logEnd_, std::string(bytes)});
  logEnd_ += static_cast<std::int64_t>(bytes.size());
  append(journal::WroteRecord{logEnd_});
}

void Journal::writeLogs() {
  if (waiting_.empty() || !live_) return;
  std::vector<LogChange> changes;
  changes.swap(waiting_);
  LiveLog& log = *live_;
  FileSystem& files = *log.files;
  // A moved record for the waiting writes, when the log's end is not where
  // the records say they go.
  auto movedTo = [&](std::int64_t at) {
    if (store_ && !store_->append(journal::format(journal::MovedRecord{firstWaiting_, at}))) lose();
  };
  // Text another program appended meanwhile stays where it is: the run's
  // goes on after it.
  FileStatus st;
  if (changes.front().kind == LogChange::Write && files.fstat(log.fd, st) == 0 &&
      st.size != changes.front().at) {
    movedTo(st.size);
    logEnd_ += st.size - changes.front().at;
  }
  if (store_ && !store_->sync()) lose();
  // The writes as one append to the log as it is (another tab of the page
  // may have added to it since).
  std::string bytes;
  for (const LogChange& change : changes) {
    if (change.kind == LogChange::Write) {
      bytes += change.bytes;
    } else if (files.truncate(log.fd, change.at) != 0) {
      throw LogFileError(log.path, errno);
    }
  }
  if (const int error = writeAll(files, log.fd, bytes)) throw LogFileError(log.path, error);
  const auto wrote = static_cast<std::int64_t>(bytes.size());
  if (files.fstat(log.fd, st) == 0 && st.size != logEnd_ && st.size >= wrote) {
    movedTo(st.size - wrote);
    logEnd_ = st.size;
  }
  if (log.created) {
    log.created = false;
    files.syncFolder(folderOf(log.path));
  }
}

void Journal::closing() {
  if (!live_) return;
  writeLogs();
  // The log's text on disk before its journal goes.
  const LiveLog log = *live_;
  live_.reset();
  if (log.files->sync(log.fd) != 0 && errno != EINVAL) throw LogFileError(log.path, errno);
}

void Journal::runStarted() {
  if (++starts_ == 1) return;
  // A journal of more than one race goes on being replayed.
  if (next() != nullptr) return;
  settle();
  if (store_ && !store_->restart(journal::header(directory_))) store_.reset();
}

void Journal::finish() {
  if (state_ == State::DryRun || state_ == State::Checked) return;
  lose();
}
