#include "machine/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "machine/shown_text.h"

namespace {

// The directory a log of this name goes to, as a message names it.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) return shownText(path.substr(0, slash == 0 ? 1 : slash));
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) != nullptr) return shownText(cwd);
  return errno == ENOENT ? "the current directory, which no longer exists"
                         : "the current directory";
}

}  // namespace

LogFileError::LogFileError(const std::string& path, int error)
    : std::runtime_error(path + ": " + std::strerror(error)) {}

LogFileError LogFileError::opening(const std::string& path, int error) {
  const std::string name = path.substr(path.rfind('/') + 1);
  return LogFileError("cannot open the log " + shownText(name) + " in " + directoryOf(path) + ": " +
                      std::strerror(error));
}

LogFile::~LogFile() { release(); }

void LogFile::release() {
  if (journal_ && replaying_) journal_->closed(*this);
  replaying_ = false;
  if (fd_ >= 0) files_.close(fd_);
  fd_ = -1;
}

void LogFile::open(const std::string& path) {
  close();
  if (journal_) {
    if (auto run = journal_->replayedOpen(path, *this)) {
      openReplayed(path, *run);
      return;
    }
  }
  int fd = files_.open(path, O_RDWR | O_CREAT | O_APPEND, 0644);
  if (fd < 0) throw LogFileError::opening(path, errno);
  FileStatus st;
  if (files_.fstat(fd, st) != 0) {
    int e = errno;
    files_.close(fd);
    throw LogFileError(path, e);
  }
  std::int64_t length = st.size;
  if (st.regular && st.size > 0) {
    std::int64_t tailStart = st.size > 128 ? st.size - 128 : 0;
    char tail[128];
    ssize_t got = files_.pread(fd, tail, sizeof tail, tailStart);
    if (got < 0) {
      int e = errno;
      files_.close(fd);
      throw LogFileError(path, e);
    }
    for (ssize_t i = 0; i < got; ++i) {
      if (tail[i] == 26) {
        if (files_.truncate(fd, tailStart + i) != 0) {
          int e = errno;
          files_.close(fd);
          throw LogFileError(path, e);
        }
        length = tailStart + i;
        break;
      }
    }
  }
  fd_ = fd;
  path_ = path;
  position_ = length;
  if (journal_) journal_->opened(path, length);
}

void LogFile::openReplayed(const std::string& path, const LogJournal::Replayed& run) {
  // The run opened (and cut) the file already: it must still be there, as
  // long at least as it was then; never through a symbolic link (the
  // run's own file, not one a link planted since points to).
  int fd = files_.open(path, (run.dry ? O_RDONLY : O_RDWR) | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) throw LogChanged(path + " was removed since the run");
    if (errno == ELOOP) throw LogChanged(path + " is a symbolic link");
    throw LogFileError(path, errno);
  }
  FileStatus st;
  if (files_.fstat(fd, st) != 0 || !st.regular || st.size < run.length) {
    files_.close(fd);
    throw LogChanged(path + " is shorter than the run left it");
  }
  fd_ = fd;
  path_ = path;
  replaying_ = true;
  dry_ = run.dry;
  position_ = run.length;
}

void LogFile::writeReplayed(std::string_view bytes) {
  const std::int64_t end = position_ + static_cast<std::int64_t>(bytes.size());
  const std::optional<std::int64_t> recorded = journal_->replayedWrite();
  if (recorded) {
    if (*recorded != end) throw LogChanged("the journal does not fit what the program writes");
    FileStatus st;
    if (files_.fstat(fd_, st) != 0) throw LogFileError(path_, errno);
    if (st.size < end) throw LogChanged(path_ + " is shorter than the run left it");
  }
  // What the file holds from here must be what the run wrote; what is
  // missing (the run was lost before it wrote it) is written now.
  char held[4096];
  while (!bytes.empty()) {
    const std::size_t want = bytes.size() < sizeof held ? bytes.size() : sizeof held;
    ssize_t got = files_.pread(fd_, held, want, position_);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw LogFileError(path_, errno);
    }
    if (got == 0) break;
    if (std::memcmp(held, bytes.data(), static_cast<std::size_t>(got)) != 0)
      throw LogChanged(path_ + " was changed since the run");
    bytes.remove_prefix(static_cast<std::size_t>(got));
    position_ += got;
  }
  if (!bytes.empty() && dry_) {
    position_ = end;
    bytes = {};
  }
  if (!bytes.empty()) {
    if (int error = writeAllAt(files_, fd_, bytes, position_)) throw LogFileError(path_, error);
    position_ += static_cast<std::int64_t>(bytes.size());
  }
  // Past the run's last record the journal goes on: this write is its own.
  if (!recorded) journal_->wrote(end);
}

void LogFile::endReplay() {
  if (!replaying_) return;
  FileStatus st;
  if (files_.fstat(fd_, st) != 0) throw LogFileError(path_, errno);
  if (st.size > position_) throw LogChanged(path_ + " holds text the run did not write");
  replaying_ = false;
  if (dry_) return;
  // From here on the log is appended to as in any run.
  if (files_.setAppend(fd_) != 0) throw LogFileError(path_, errno);
}

void LogFile::write(std::string_view bytes) {
  // An empty piece (the empty line's text) writes nothing and is no record.
  if (fd_ < 0 || bytes.empty()) return;
  if (replaying_) {
    writeReplayed(bytes);
    return;
  }
  position_ += static_cast<std::int64_t>(bytes.size());
  if (int error = writeAll(files_, fd_, bytes)) throw LogFileError(path_, error);
  if (journal_) journal_->wrote(position_);
}

void LogFile::close() {
  if (replaying_) {
    // Closed within the replay: the run wrote nothing after this either.
    journal_->closed(*this);
    endReplay();
  }
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (files_.close(fd) != 0 && errno != EINTR) throw LogFileError(path_, errno);
  }
}
