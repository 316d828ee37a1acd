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

// The bytes made ready for records at a time, and what may be left of
// them before a key wait makes more: far more than a key's records.
constexpr std::int64_t kRoom = 64 * 1024;
constexpr std::int64_t kRoomLeft = 16 * 1024;

class FileStore : public JournalStore {
 public:
  FileStore(FileSystem& files, int fd, std::string path, bool background)
      : files_(files), fd_(fd), path_(std::move(path)) {
    FileStatus st;
    if (fd_ >= 0 && files_.fstat(fd_, st) == 0) ready_ = st.size;
    // A resumed journal's room, made ready by its run, is used again.
    end_ = ready_ - nulsAtTheEnd();
    makeRoom(0);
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
    if (fd_ >= 0 && (dirty_.load() || unsynced_)) files_.sync(fd_);
    mapped_.reset();
    if (fd_ >= 0) files_.close(fd_);
  }
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  bool append(const std::string& bytes) override {
    if (fd_ < 0) return false;
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Only a flood between two key waits outruns the room made ready.
    if (way_ == Way::Mapped && ready_ - end_ < size && !makeRoom(size)) return false;
    if (way_ == Way::Mapped) {
      if (!mapped_->store(end_, bytes)) return false;
    } else {
      if (writeAll(files_, fd_, bytes) != 0) return false;
      ready_ = end_ + size;
    }
    end_ += size;
    unsynced_ = syncer_.joinable();
    return true;
  }
  bool cut(std::size_t length) override {
    if (fd_ < 0) return false;
    const auto at = static_cast<std::int64_t>(length);
    if (way_ == Way::Mapped && at <= end_) {
      // NULs over what is cut: room again, kept on a disk that is full.
      std::unique_ptr<MappedBytes> mapped = files_.map(fd_, at, ready_ - at);
      if (mapped && mapped->store(at, std::string(static_cast<std::size_t>(end_ - at), '\0'))) {
        mapped_ = std::move(mapped);
        end_ = at;
        return true;
      }
    }
    mapped_.reset();
    if (files_.truncate(fd_, at) != 0) return false;
    end_ = ready_ = at;
    if (way_ == Way::Mapped) way_ = Way::Unknown;
    makeRoom(0);
    return true;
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
    {
      std::lock_guard<std::mutex> lock(mutex_);
      mapped_.reset();
      files_.close(fd_);
      fd_ = fresh.fd;
    }
    end_ = ready_ = static_cast<std::int64_t>(header.size());
    if (way_ == Way::Mapped) way_ = Way::Unknown;
    makeRoom(0);
    return true;
  }
  void remove() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return;
    mapped_.reset();
    files_.unlink(path_);
    files_.close(fd_);
    fd_ = -1;
  }
  bool sync() override {
    std::lock_guard<std::mutex> lock(mutex_);
    dirty_ = false;
    unsynced_ = false;
    return fd_ >= 0 && files_.sync(fd_) == 0;
  }
  void syncSoon() override {
    if (!syncer_.joinable() || dirty_.exchange(true)) return;
    wake_.notify_one();
  }
  bool dueAtKeyWait() override {
    // A sync already asked for, and not yet begun, takes these records too.
    if (unsynced_ && dirty_.load()) unsynced_ = false;
    return unsynced_ || roomShort();
  }
  void atKeyWait() override {
    if (unsynced_) syncSoon();
    unsynced_ = false;
    // A disk full now is told only when a record finds no room.
    if (roomShort()) makeRoom(0);
  }

 private:
  // How the records go to the file: stores into a mapping of room made
  // ready ahead (a file that ends in NULs), or a write(2) each where the
  // file system cannot make room or map it; not known until room is made.
  enum class Way { Unknown, Mapped, Written };

  bool roomShort() const { return fd_ >= 0 && way_ != Way::Written && ready_ - end_ < kRoomLeft; }

  // Room for at least `size` bytes more and kRoom ahead, allocated (so
  // that a store never meets a full disk) and mapped; false with errno set
  // when there is less than `size` (a full disk keeps what room is left).
  bool makeRoom(std::int64_t size) {
    if (fd_ < 0 || way_ == Way::Written) return true;
    std::int64_t to = end_ + std::max(size, kRoom);
    int error = 0;
    // From the records' end: a resumed journal's room may hold holes.
    if (files_.allocate(fd_, end_, to - end_) != 0) {
      error = errno;
      if (error == EOPNOTSUPP || error == ENOSYS) return written();
      // A part allocated before the failure is no room that can be trusted.
      files_.truncate(fd_, ready_);
      to = ready_;
    }
    if (to > end_ && (error == 0 || way_ != Way::Mapped)) {
      std::unique_ptr<MappedBytes> mapped = files_.map(fd_, end_, to - end_);
      if (!mapped) {
        if (way_ == Way::Unknown) return written();
        error = errno;
      } else {
        mapped_ = std::move(mapped);
        ready_ = to;
        way_ = Way::Mapped;
      }
    }
    if (ready_ - end_ >= size) return true;
    errno = error != 0 ? error : ENOSPC;
    return false;
  }
  // The file system cannot make room or map it: a write(2) each, at the
  // file's end, which is then the records' end.
  bool written() {
    way_ = Way::Written;
    mapped_.reset();
    // Room allocated before the mapping failed goes too.
    files_.truncate(fd_, end_);
    ready_ = end_;
    return true;
  }
  // The NULs the file ends in: room made ready by the run before.
  std::int64_t nulsAtTheEnd() {
    std::int64_t at = ready_;
    char block[4096];
    while (at > 0) {
      const std::int64_t from =
          std::max<std::int64_t>(0, at - static_cast<std::int64_t>(sizeof block));
      const ssize_t n = files_.pread(fd_, block, static_cast<std::size_t>(at - from), from);
      if (n != at - from) break;
      const std::string_view bytes(block, static_cast<std::size_t>(n));
      const std::size_t last = bytes.find_last_not_of('\0');
      if (last != std::string_view::npos)
        return ready_ - (from + static_cast<std::int64_t>(last) + 1);
      at = from;
    }
    return ready_ - at;
  }

  // Syncs what was appended half a second after the first record since the
  // last sync, so that the keys typed meanwhile go in one sync and a store
  // after a key seldom meets the disk's writing of the same page.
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
  Way way_ = Way::Unknown;
  std::unique_ptr<MappedBytes> mapped_;  // from end_ (as it was then) to ready_
  std::int64_t end_ = 0;                 // the records' end
  std::int64_t ready_ = 0;               // the file's end: room ready up to there
  // Appended since the key wait before, not yet in a sync asked for.
  bool unsynced_ = false;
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

void Journal::atKeyWait() {
  writeLogs();
  if (store_) store_->atKeyWait();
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
  // From the second start on, next() is only a look ahead: a record it finds stays in place for
  // the replayed call that follows.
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
