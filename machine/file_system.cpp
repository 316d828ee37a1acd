/*
 * Passes file operations straight to the operating system, and builds complete writes on top of
 * them. The system class holds no state, so one shared instance serves every caller, and failures
 * stay in errno for the caller to read. The write helpers work through the interface instead, so
 * they behave alike over any implementation, and they return the error number itself.
 */
#include "machine/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine/system_mapping.h"

namespace {

void fill(const struct stat& st, FileStatus& out) {
  out.regular = S_ISREG(st.st_mode);
  out.directory = S_ISDIR(st.st_mode);
  out.size = st.st_size;
  out.modified = st.st_mtim;
  out.owner = st.st_uid;
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  out.mode = st.st_mode & 07777;
}

class SystemFiles : public FileSystem {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    return ::open(path.c_str(), flags | O_CLOEXEC, mode);
  }
  int close(int fd) override { return ::close(fd); }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  ssize_t pwrite(int fd, const void* data, std::size_t size, std::int64_t at) override {
    return ::pwrite(fd, data, size, static_cast<off_t>(at));
  }
  ssize_t pread(int fd, void* data, std::size_t size, std::int64_t at) override {
    return ::pread(fd, data, size, static_cast<off_t>(at));
  }
  int fstat(int fd, FileStatus& out) override {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    fill(st, out);
    return 0;
  }
  int stat(const std::string& path, FileStatus& out) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    fill(st, out);
    return 0;
  }
  int truncate(int fd, std::int64_t length) override {
    return ::ftruncate(fd, static_cast<off_t>(length));
  }
  int allocate(int fd, std::int64_t at, std::int64_t length) override {
#if defined(__linux__)
    // Not posix_fallocate: where the file system cannot allocate, it writes
    // every block instead, and that reserves nothing on some of them.
    return ::fallocate(fd, 0, static_cast<off_t>(at), static_cast<off_t>(length));
#else
    (void)fd, (void)at, (void)length;
    // No system call runs here to set errno, so it is set by hand for callers that look at the
    // reason.
    errno = EOPNOTSUPP;
    return -1;
#endif
  }
  std::unique_ptr<MappedBytes> map(int fd, std::int64_t at, std::int64_t length) override {
    return mapSystemFile(fd, at, length);
  }
  // On Linux fsync also writes the pages stored through a shared mapping.
  int sync(int fd) override { return ::fsync(fd); }
  int setAppend(int fd) override {
    // F_SETFL replaces the status flags as a whole, so the present ones are read first; otherwise
    // a flag such as O_NONBLOCK would be lost.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags | O_APPEND);
  }
  // The lock belongs to the open file description, so a second open of the same file conflicts
  // even within one process.
  int lock(int fd) override { return ::flock(fd, LOCK_EX | LOCK_NB); }
  int rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str());
  }
  int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int mkdir(const std::string& path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
  int syncFolder(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int done = ::fsync(fd);
    // Closing may overwrite errno, so the fsync's value is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
  }
  int list(const std::string& folder, std::vector<std::string>& names) override {
    // Cleared before the folder is opened, so a failure leaves no names from an earlier call. The
    // names come in the folder's own order, unsorted.
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return -1;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return 0;
  }
  int changeDirectory(const std::string& path) override { return ::chdir(path.c_str()); }
};

}  // namespace

FileSystem& systemFiles() {
  static SystemFiles files;
  return files;
}

namespace {

// A negative `at` means the descriptor's own offset. A short write goes on with the rest: if 4 of
// 10 bytes at 100 are taken, the next call writes 6 at 104. After an error, the bytes already
// taken stay in the file.
int writeLoop(FileSystem& files, int fd, std::string_view bytes, std::int64_t at) {
  while (!bytes.empty()) {
    const ssize_t n = at < 0 ? files.write(fd, bytes.data(), bytes.size())
                             : files.pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Without this, a write that takes nothing would repeat forever.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    // A negative `at` must stay as it is: adding n to -1 would turn the next pass into a
    // positioned write.
    if (at >= 0) at += n;
  }
  return 0;
}

}  // namespace

int writeAll(FileSystem& files, int fd, std::string_view bytes) {
  return writeLoop(files, fd, bytes, -1);
}

int writeAllAt(FileSystem& files, int fd, std::string_view bytes, std::int64_t at) {
  // A negative position is raised to 0, since the loop would take it for the offset mode.
  return writeLoop(files, fd, bytes, at < 0 ? 0 : at);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
  return path.substr(0, slash == 0 ? 1 : slash);
}
