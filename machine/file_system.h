// The files, locks and folder listings the journal and the log use, as one
// seam: the system's own (systemFiles) or one in memory that fails, fills up
// and loses power on command (machine/memory_file_system.h). Each call is
// the system call of its name: -1 with errno set when it fails.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FileStatus {
  bool regular = false;
  bool directory = false;
  std::int64_t size = 0;
  std::timespec modified{};
  uid_t owner = 0;
  mode_t mode = 0;  // the permission bits
};

// A file's bytes mapped into memory (mmap, MAP_SHARED): a store is in the
// page cache the moment it is made, as a write(2) is, without a system call;
// the file's sync makes it durable.
class MappedBytes {
 public:
  virtual ~MappedBytes() = default;
  // Copies `bytes` to the file at `at`, inside the range mapped; false with
  // errno set when the mapping is lost (the file was cut short under it):
  // the bytes went nowhere, and every later store fails too.
  virtual bool store(std::int64_t at, std::string_view bytes) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // `flags` are open(2)'s O_ flags (O_RDONLY, O_RDWR, O_WRONLY, O_CREAT,
  // O_EXCL, O_APPEND, O_NOFOLLOW; O_CLOEXEC is always added).
  virtual int open(const std::string& path, int flags, mode_t mode = 0) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
  virtual ssize_t pwrite(int fd, const void* data, std::size_t size, std::int64_t at) = 0;
  virtual ssize_t pread(int fd, void* data, std::size_t size, std::int64_t at) = 0;
  virtual int fstat(int fd, FileStatus& out) = 0;
  virtual int stat(const std::string& path, FileStatus& out) = 0;
  virtual int truncate(int fd, std::int64_t length) = 0;
  // Disk space for the bytes [at, at + length), lengthening the file with
  // NULs when it is shorter (fallocate): a store into them cannot meet a
  // full disk. EOPNOTSUPP where the file system cannot.
  virtual int allocate(int fd, std::int64_t at, std::int64_t length) = 0;
  // The file's bytes [at, at + length) mapped for stores; nullptr with
  // errno set where they cannot be.
  virtual std::unique_ptr<MappedBytes> map(int fd, std::int64_t at, std::int64_t length) = 0;
  // The file's data on disk (fsync).
  virtual int sync(int fd) = 0;
  // Later writes go to the end of the file (O_APPEND).
  virtual int setAppend(int fd) = 0;
  // An exclusive lock without waiting (flock LOCK_EX | LOCK_NB); released
  // at close.
  virtual int lock(int fd) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  // The folder's names on disk, so that a rename or a new file in it
  // survives a power cut.
  virtual int syncFolder(const std::string& path) = 0;
  // The names in a folder, without "." and "..".
  virtual int list(const std::string& folder, std::vector<std::string>& names) = 0;
  virtual int changeDirectory(const std::string& path) = 0;
};

// The operating system's files.
FileSystem& systemFiles();

// Writes every byte, at the file's offset (or its end, opened O_APPEND), or
// from `at` (writeAllAt): 0, or the errno of the write that failed (a write
// that takes nothing is EIO).
int writeAll(FileSystem& files, int fd, std::string_view bytes);
int writeAllAt(FileSystem& files, int fd, std::string_view bytes, std::int64_t at);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);
