#include "machine/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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

LogFile::~LogFile() {
  if (fd_ >= 0) ::close(fd_);
}

void LogFile::open(const std::string& path) {
  close();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw LogFileError::opening(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    throw LogFileError(path, e);
  }
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    off_t tailStart = st.st_size > 128 ? st.st_size - 128 : 0;
    char tail[128];
    ssize_t got = ::pread(fd, tail, sizeof tail, tailStart);
    if (got < 0) {
      int e = errno;
      ::close(fd);
      throw LogFileError(path, e);
    }
    for (ssize_t i = 0; i < got; ++i) {
      if (tail[i] == 26) {
        if (::ftruncate(fd, tailStart + i) != 0) {
          int e = errno;
          ::close(fd);
          throw LogFileError(path, e);
        }
        break;
      }
    }
  }
  fd_ = fd;
  path_ = path;
}

void LogFile::write(std::string_view bytes) {
  if (fd_ < 0) return;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw LogFileError(path_, errno);
    }
    if (n == 0) throw LogFileError(path_, EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void LogFile::close() {
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw LogFileError(path_, errno);
  }
}
