// A file system in memory for tests and fuzz targets, which fails an
// operation, fills up and loses power on command. What is on disk is kept
// apart from what is written: a file's data reaches the disk at sync(), a
// name (a new file, a rename, a removal, a new folder) at syncFolder() of
// its folder, and a power cut brings back the disk alone.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "machine/file_system.h"

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // A fault for an operation: the errno it fails with, or 0. `operation`
  // is the call's name ("open", "write", "pwrite", "pread", "truncate",
  // "allocate", "map", "sync", "rename", "unlink", "mkdir", "syncFolder");
  // `path` the file's (as it was opened, for a call on a descriptor).
  using Fault = std::function<int(const std::string& operation, const std::string& path)>;
  void setFault(Fault fault) { fault_ = std::move(fault); }
  // The bytes all files may hold together; a write past them is cut short,
  // the next one fails with ENOSPC.
  void setCapacity(std::int64_t bytes) { capacity_ = bytes; }
  // Told after every operation that changed something (for a power cut at
  // every instant).
  void setAfterChange(std::function<void()> told) { afterChange_ = std::move(told); }

  // The power goes: every descriptor is gone, every file holds what was last
  // synced and every folder the names it last synced.
  void powerCut();
  // A copy of what a power cut now would leave, this one untouched.
  std::unique_ptr<MemoryFileSystem> afterPowerCut() const;

  // Set-up and inspection, none of them a fault or a change: a file or
  // folder already on disk.
  void putFolder(const std::string& path, mode_t mode = 0700);
  void putFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
  void chmod(const std::string& path, mode_t mode);
  bool exists(const std::string& path) const;
  // The file's bytes as written (nothing for a missing one).
  std::optional<std::string> read(const std::string& path) const;
  // What a power cut now would leave of the file: its synced bytes, or
  // nothing where its name is not on disk.
  std::optional<std::string> onDisk(const std::string& path) const;
  std::set<std::string> files() const;
  std::string currentDirectory() const { return cwd_; }

  int open(const std::string& path, int flags, mode_t mode = 0) override;
  int close(int fd) override;
  ssize_t write(int fd, const void* data, std::size_t size) override;
  ssize_t pwrite(int fd, const void* data, std::size_t size, std::int64_t at) override;
  ssize_t pread(int fd, void* data, std::size_t size, std::int64_t at) override;
  int fstat(int fd, FileStatus& out) override;
  int stat(const std::string& path, FileStatus& out) override;
  int truncate(int fd, std::int64_t length) override;
  // Lengthens the file with NULs, counted against the capacity (ENOSPC,
  // nothing allocated, when they do not fit).
  int allocate(int fd, std::int64_t at, std::int64_t length) override;
  // Its stores change the file as a write does: kept when the program is
  // killed, lost at a power cut unless synced. A store past the file's end
  // (cut short meanwhile) is the lost mapping's: it fails with EIO.
  std::unique_ptr<MappedBytes> map(int fd, std::int64_t at, std::int64_t length) override;
  int sync(int fd) override;
  int setAppend(int fd) override;
  int lock(int fd) override;
  int rename(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int mkdir(const std::string& path, mode_t mode) override;
  int syncFolder(const std::string& path) override;
  int list(const std::string& folder, std::vector<std::string>& names) override;
  int changeDirectory(const std::string& path) override;

 private:
  class Mapping;
  struct Node {
    std::string data;
    std::string synced;
    mode_t mode = 0644;
    std::timespec modified{};
    int lockedBy = 0;  // the open file holding its lock, 0 for none
  };
  struct Open {
    std::shared_ptr<Node> node;
    int flags = 0;
    std::int64_t offset = 0;
    std::string path;  // as opened
  };
  // name -> file, as written and as on disk
  using Names = std::map<std::string, std::shared_ptr<Node>>;

  static FileStatus statusOf(const Node& node);
  std::string absolute(const std::string& path) const;
  int failed(int error) const;
  int faultFor(const std::string& operation, const std::string& path) const;
  Open* descriptor(int fd);
  ssize_t put(Open& file, const void* data, std::size_t size, std::int64_t at);
  std::int64_t used() const;
  void changed();

  Names names_;
  Names namesOnDisk_;
  std::set<std::string> folders_;
  std::set<std::string> foldersOnDisk_;
  std::map<int, Open> open_;
  int nextFd_ = 3;
  std::string cwd_ = "/";
  std::int64_t capacity_ = -1;
  Fault fault_;
  std::function<void()> afterChange_;
  long clock_ = 0;
};
