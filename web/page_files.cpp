#include "web/page_files.h"

#include <emscripten.h>
#include <fcntl.h>

#include <cerrno>
#include <memory>
#include <set>

EM_ASYNC_JS(void, triven_logs_lock, (), { await Module['logStore'].lock(); });
EM_JS(void, triven_logs_unlock, (), { Module['logStore'].unlock(); });
EM_JS(int, triven_log_reload, (int fd), { return Module['logStore'].reload(fd) ? 1 : 0; });
EM_JS(int, triven_log_save, (int fd), { return Module['logStore'].save(fd) ? 1 : 0; });

namespace {

// Holds the lock of the logs while it lives.
class LogsLock {
 public:
  LogsLock() { triven_logs_lock(); }
  ~LogsLock() { triven_logs_unlock(); }
  LogsLock(const LogsLock&) = delete;
  LogsLock& operator=(const LogsLock&) = delete;
};

class PageFiles : public FileSystem {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    const int fd = system_.open(path, flags, mode);
    // What another tab wrote since this page started.
    if (fd >= 0) triven_log_reload(fd);
    if (fd >= 0 && (flags & O_APPEND) != 0) appending_.insert(fd);
    return fd;
  }
  int close(int fd) override {
    appending_.erase(fd);
    return system_.close(fd);
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return change(fd, [&] { return system_.write(fd, data, size); });
  }
  // Opened for appending, a write lands at the end wherever it was aimed, as
  // Linux has it: the end another tab's text may have moved.
  ssize_t pwrite(int fd, const void* data, std::size_t size, std::int64_t at) override {
    if (appending_.contains(fd)) return write(fd, data, size);
    return change(fd, [&] { return system_.pwrite(fd, data, size, at); });
  }
  ssize_t pread(int fd, void* data, std::size_t size, std::int64_t at) override {
    return system_.pread(fd, data, size, at);
  }
  int fstat(int fd, FileStatus& out) override {
    triven_log_reload(fd);
    return system_.fstat(fd, out);
  }
  int stat(const std::string& path, FileStatus& out) override { return system_.stat(path, out); }
  int truncate(int fd, std::int64_t length) override {
    return static_cast<int>(change(fd, [&] { return system_.truncate(fd, length); }));
  }
  // The page's files live in memory and are saved whole to the browser's
  // storage: no room is made ahead and nothing is mapped, so the journal
  // writes each record, as the storage's saves expect.
  int allocate(int, std::int64_t, std::int64_t) override {
    errno = EOPNOTSUPP;
    return -1;
  }
  std::unique_ptr<MappedBytes> map(int, std::int64_t, std::int64_t) override {
    errno = EOPNOTSUPP;
    return nullptr;
  }
  int sync(int fd) override { return system_.sync(fd); }
  int setAppend(int fd) override {
    const int result = system_.setAppend(fd);
    if (result == 0) appending_.insert(fd);
    return result;
  }
  int lock(int fd) override { return system_.lock(fd); }
  int rename(const std::string& from, const std::string& to) override {
    return system_.rename(from, to);
  }
  int unlink(const std::string& path) override { return system_.unlink(path); }
  int mkdir(const std::string& path, mode_t mode) override { return system_.mkdir(path, mode); }
  int syncFolder(const std::string& path) override { return system_.syncFolder(path); }
  int list(const std::string& folder, std::vector<std::string>& names) override {
    return system_.list(folder, names);
  }
  int changeDirectory(const std::string& path) override { return system_.changeDirectory(path); }

 private:
  // A change of the file open as `fd`; for a log, made on what the storage
  // holds now and saved, or undone (ENOSPC) when the storage cannot take it.
  template <class Change>
  ssize_t change(int fd, Change made) {
    LogsLock lock;
    if (triven_log_reload(fd) == 0) return made();
    const ssize_t result = made();
    if (result >= 0 && triven_log_save(fd) == 0) {
      errno = ENOSPC;
      return -1;
    }
    return result;
  }

  FileSystem& system_ = systemFiles();
  std::set<int> appending_;
};

}  // namespace

FileSystem& pageFiles() {
  static PageFiles files;
  return files;
}
