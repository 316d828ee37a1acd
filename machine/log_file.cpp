#include "machine/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
  absent_ = false;
  if (fd_ < 0) return;
  // Unwinding: what waits for the log is written as far as it can be.
  if (journal_ && !replaying_) {
    try {
      journal_->closing();
    } catch (const std::exception&) {
    }
  }
  replaying_ = false;
  files_.close(fd_);
  fd_ = -1;
}

std::int64_t LogFile::endOfText(int fd, std::int64_t size, bool& cut) {
  cut = false;
  if (size <= 0) return size;
  const std::int64_t tailStart = size > 128 ? size - 128 : 0;
  char tail[128];
  const ssize_t got = files_.pread(fd, tail, sizeof tail, tailStart);
  if (got < 0) {
    const int e = errno;
    files_.close(fd);
    throw LogFileError(path_, e);
  }
  for (ssize_t i = 0; i < got; ++i) {
    if (tail[i] == 26) {
      cut = true;
      return tailStart + i;
    }
  }
  return size;
}

void LogFile::open(const std::string& path) {
  close();
  path_ = path;
  if (journal_) {
    if (auto run = journal_->replayedOpen(path)) {
      openReplayed(path, *run);
      return;
    }
  }
  // Whether this opening makes the file: then its folder is synced too.
  bool created = false;
  int fd = files_.open(path, O_RDWR | O_APPEND);
  if (fd < 0 && errno == ENOENT) {
    fd = files_.open(path, O_RDWR | O_CREAT | O_EXCL | O_APPEND, 0644);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = files_.open(path, O_RDWR | O_APPEND);
  }
  if (fd < 0) throw LogFileError::opening(path, errno);
  FileStatus st;
  if (files_.fstat(fd, st) != 0) {
    const int e = errno;
    files_.close(fd);
    throw LogFileError(path, e);
  }
  bool cut = false;
  const std::int64_t length = st.regular ? endOfText(fd, st.size, cut) : st.size;
  if (journal_) {
    // The cut waits, as the writes do, till the journal says it.
    journal_->opened(LiveLog{&files_, fd, path, created}, length, cut);
  } else if (cut && files_.truncate(fd, length) != 0) {
    const int e = errno;
    files_.close(fd);
    throw LogFileError(path, e);
  }
  fd_ = fd;
  position_ = length;
}

void LogFile::openReplayed(const std::string& path, const LogJournal::Replayed& run) {
  // The run opened the file already: it must still be there, as long at
  // least as it was then, and writable (also for a check, so that a log the
  // resume could not write refuses it before anything is shown); never
  // through a symbolic link (the run's own file, not one a link planted
  // since points to).
  int fd = files_.open(path, O_RDWR | O_NOFOLLOW);
  // A log the run made, gone with a power cut before its name was on disk,
  // is made again (it held nothing but the run's text); one that held text
  // before the run is not.
  if (fd < 0 && errno == ENOENT && run.length == 0) {
    if (run.dry) {
      // A check goes on as if it were there, empty.
      absent_ = true;
      replaying_ = true;
      dry_ = true;
      position_ = 0;
      return;
    }
    fd = files_.open(path, O_RDWR | O_CREAT | O_EXCL, 0644);
  }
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
  // A run lost before its end-of-file mark was cut: cut now.
  bool cut = false;
  if (endOfText(fd, st.size, cut) == run.length && cut && !run.dry &&
      files_.truncate(fd, run.length) != 0) {
    const int e = errno;
    files_.close(fd);
    throw LogFileError(path, e);
  }
  fd_ = fd;
  replaying_ = true;
  dry_ = run.dry;
  position_ = run.length;
}

void LogFile::writeReplayed(std::string_view bytes) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  const std::optional<std::int64_t> recorded = journal_->replayedWrite();
  std::int64_t start = position_;
  if (recorded) {
    // Where the run put it: after other text when the run found some.
    start = *recorded - size;
    if (start < position_) throw LogChanged("the journal does not fit what the program writes");
  }
  // What the file holds there must be what the run wrote; what is missing
  // (the run was lost before it wrote it) is written now.
  char held[4096];
  std::int64_t same = 0;
  bool other = false;
  while (same < size && !other) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size - same, sizeof held));
    const ssize_t got = absent_ ? 0 : files_.pread(fd_, held, want, start + same);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw LogFileError(path_, errno);
    }
    if (got == 0) break;
    const std::size_t equal =
        static_cast<std::size_t>(std::mismatch(held, held + got, bytes.data() + same).first - held);
    same += static_cast<std::int64_t>(equal);
    other = equal < static_cast<std::size_t>(got);
  }
  if (other) {
    // Other text where the run's was to go (a later race, an edit): nothing
    // in the file changes, the run's text goes on at its end.
    FileStatus st;
    if (files_.fstat(fd_, st) != 0) throw LogFileError(path_, errno);
    journal_->moved(start, st.size);
    start = st.size;
    same = 0;
  }
  if (same < size && !dry_) {
    if (int error =
            writeAllAt(files_, fd_, bytes.substr(static_cast<std::size_t>(same)), start + same))
      throw LogFileError(path_, error);
  }
  position_ = start + size;
  // Past the run's last record the journal goes on: this write is its own.
  if (!recorded) journal_->wrote(position_);
}

void LogFile::endReplay() {
  replaying_ = false;
  if (dry_) return;
  // What the file holds beyond the run's text (a later race's) stays: the
  // run goes on after it.
  FileStatus st;
  if (files_.fstat(fd_, st) != 0 || files_.setAppend(fd_) != 0) throw LogFileError(path_, errno);
  position_ = std::max(position_, st.size);
  journal_->goesOnAt(LiveLog{&files_, fd_, path_, false}, position_);
}

void LogFile::write(std::string_view bytes) {
  // An empty piece (the empty line's text) writes nothing and is no record.
  if (!isOpen() || bytes.empty()) return;
  if (replaying_) {
    if (!journal_->live()) {
      writeReplayed(bytes);
      return;
    }
    endReplay();
  }
  if (journal_) {
    journal_->writeAhead(bytes);
    return;
  }
  position_ += static_cast<std::int64_t>(bytes.size());
  if (int error = writeAll(files_, fd_, bytes)) throw LogFileError(path_, error);
}

void LogFile::close() {
  absent_ = false;
  if (fd_ < 0) {
    replaying_ = false;
    return;
  }
  // Closed within the replay: the run wrote nothing after this either.
  if (replaying_ && journal_->live()) endReplay();
  const bool replayed = replaying_;
  replaying_ = false;
  const int fd = fd_;
  if (journal_ && !replayed) {
    try {
      journal_->closing();
    } catch (...) {
      fd_ = -1;
      files_.close(fd);
      throw;
    }
  }
  fd_ = -1;
  if (files_.close(fd) != 0 && errno != EINTR) throw LogFileError(path_, errno);
}
