#include "machine/journal.h"

#include <algorithm>
#include <string_view>

#include "machine/journal_folder.h"

namespace {

class FileStore : public JournalStore {
 public:
  FileStore(FileSystem& files, int fd, std::string path)
      : files_(files), fd_(fd), path_(std::move(path)) {}
  ~FileStore() override {
    if (fd_ >= 0) files_.close(fd_);
  }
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
    files_.close(fd_);
    fd_ = fresh.fd;
    return true;
  }
  void remove() override {
    if (fd_ < 0) return;
    files_.unlink(path_);
    files_.close(fd_);
    fd_ = -1;
  }

 private:
  FileSystem& files_;
  int fd_;
  std::string path_;
};

}  // namespace

std::unique_ptr<JournalStore> fileStore(int fd, std::string path, FileSystem& files) {
  return std::make_unique<FileStore>(files, fd, std::move(path));
}

Journal::Journal(std::unique_ptr<JournalStore> store, std::string directory)
    : store_(std::move(store)), directory_(std::move(directory)) {}

Journal::Journal(std::unique_ptr<JournalStore> store, journal::Contents contents, std::size_t bytes,
                 Mode mode)
    : store_(std::move(store)),
      directory_(contents.directory),
      mode_(mode),
      contents_(std::move(contents)),
      wholeBytes_(contents_.wholeBytes),
      totalBytes_(bytes),
      replaying_(mode != Mode::Record) {}

Journal::~Journal() = default;

const journal::Record* Journal::next() {
  if (!replaying_) return nullptr;
  while (next_ < contents_.records.size() &&
         std::holds_alternative<journal::WayOutRecord>(contents_.records[next_]))
    ++next_;
  if (next_ < contents_.records.size()) return &contents_.records[next_];
  endRecords();
  return nullptr;
}

void Journal::mismatch(const char* expected) {
  throw ResumeRefused("its record " + std::to_string(next_ + 1) + " is not the " + expected +
                      " the program takes there");
}

void Journal::endRecords() {
  replaying_ = false;
  settling_ = true;
  // A last record cut in the middle of its write is dropped.
  if (mode_ == Mode::Resume && wholeBytes_ != totalBytes_ && store_ && !store_->cut(wholeBytes_))
    store_.reset();
}

void Journal::settle() {
  if (!settling_) return;
  settling_ = false;
  // A log that holds more than the run wrote refuses the resume.
  std::vector<LogFile*> logs;
  logs.swap(replayedLogs_);
  for (LogFile* log : logs) log->endReplay();
  if (mode_ == Mode::Check) throw ReplayChecked{};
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
    if (mode_ == Mode::Check) settle();
    return std::nullopt;
  }
  const auto* clock = std::get_if<journal::ClockRecord>(record);
  if (clock == nullptr) mismatch("clock reading");
  ++next_;
  return clock->time;
}

std::optional<LogJournal::Replayed> Journal::replayedOpen(const std::string& path, LogFile& file) {
  const journal::Record* record = next();
  if (record == nullptr) {
    // A check opens no log of its own: it ends here.
    if (mode_ == Mode::Check) settle();
    return std::nullopt;
  }
  const auto* log = std::get_if<journal::LogRecord>(record);
  if (log == nullptr || log->name != path) mismatch("log");
  ++next_;
  replayedLogs_.push_back(&file);
  return Replayed{log->length, mode_ == Mode::Check};
}

std::optional<std::int64_t> Journal::replayedWrite() {
  const journal::Record* record = next();
  if (record == nullptr) return std::nullopt;
  const auto* wrote = std::get_if<journal::WroteRecord>(record);
  if (wrote == nullptr) mismatch("log write");
  ++next_;
  return wrote->length;
}

void Journal::wrote(std::int64_t length) { append(journal::WroteRecord{length}); }

void Journal::closed(LogFile& file) {
  replayedLogs_.erase(std::remove(replayedLogs_.begin(), replayedLogs_.end(), &file),
                      replayedLogs_.end());
}

void Journal::append(const journal::Record& record) {
  if (replaying_ || !store_) return;
  // A journal that cannot be written would resume a run other than this
  // one: it goes, and the run goes on without.
  if (!store_->append(journal::format(record))) {
    store_->remove();
    store_.reset();
  }
}

void Journal::recordKey(const KeyOrWayOut& key) {
  if (key.isWayOut())
    append(journal::WayOutRecord{key.wayOut()});
  else
    append(journal::KeyRecord{key.key()});
}

void Journal::recordClock(const DateTime& time) { append(journal::ClockRecord{time}); }

void Journal::opened(const std::string& path, std::int64_t length) {
  append(journal::LogRecord{path, length});
}

void Journal::runStarted() {
  if (++starts_ == 1) return;
  // A journal of more than one race goes on being replayed.
  if (next() != nullptr) return;
  settle();
  if (store_ && !store_->restart(journal::header(directory_))) store_.reset();
}

void Journal::finish() {
  if (mode_ == Mode::Check) return;
  if (store_) store_->remove();
  store_.reset();
}
