/*
 * Keeps a file system in memory that can lose power. It holds two states side by side: the current
 * names, folders and bytes, and those that have reached the disk. sync() carries a file's bytes
 * from the first to the second and syncFolder() a folder's names, so a new file outlives
 * powerCut() with its text after both. Names and descriptors share nodes, which lets an open file
 * live on after a rename or unlink. Failures follow the system calls: -1 with errno set, by way of
 * failed().
 */
#include "machine/memory_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Expects a path as absolute() returns it. The parent of "/" comes out as "/" itself, which is why
// loops that look for a folder's children leave the root out.
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The access mode is a field of values, not separate bits, so it is masked out before comparing.
bool writable(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  folders_.insert("/");
  foldersOnDisk_.insert("/");
}

// Gives each file one spelling, since the maps are searched by exact text. Runs of slashes shrink
// to one and trailing ones go: in "/home", "a//b/" becomes "/home/a/b". The root keeps its slash.
// "." and ".." are not resolved.
std::string MemoryFileSystem::absolute(const std::string& path) const {
  std::string full = !path.empty() && path[0] == '/' ? path : cwd_ + "/" + path;
  std::string out;
  for (char c : full)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

int MemoryFileSystem::failed(int error) const {
  errno = error;
  return -1;
}

// Operations ask this before they touch anything, so an injected error leaves the state as it was.
// Zero lets the operation go on.
int MemoryFileSystem::faultFor(const std::string& operation, const std::string& path) const {
  return fault_ ? fault_(operation, path) : 0;
}

// Called once a change is in place, so the callback sees the new state. Callers that stamp a node
// beforehand use clock_ + 1, the value the clock has after this tick.
void MemoryFileSystem::changed() {
  ++clock_;
  if (afterChange_) afterChange_();
}

MemoryFileSystem::Open* MemoryFileSystem::descriptor(int fd) {
  auto found = open_.find(fd);
  if (found == open_.end()) {
    errno = EBADF;
    return nullptr;
  }
  return &found->second;
}

// Counts a node once however many names and descriptors lead to it. A file that was unlinked but
// is still open goes on taking up room.
std::int64_t MemoryFileSystem::used() const {
  std::set<const Node*> counted;
  std::int64_t bytes = 0;
  auto count = [&](const std::shared_ptr<Node>& node) {
    if (counted.insert(node.get()).second) bytes += static_cast<std::int64_t>(node->data.size());
  };
  for (const auto& [name, node] : names_) count(node);
  for (const auto& [fd, file] : open_) count(file.node);
  return bytes;
}

// A file whose name never reached the disk is lost here even if its bytes were synced; one whose
// name did falls back to its last synced bytes. Descriptors and locks end with the power.
void MemoryFileSystem::powerCut() {
  names_ = namesOnDisk_;
  folders_ = foldersOnDisk_;
  open_.clear();
  for (auto& [name, node] : names_) {
    node->data = node->synced;
    node->lockedBy = 0;
  }
}

std::unique_ptr<MemoryFileSystem> MemoryFileSystem::afterPowerCut() const {
  auto out = std::make_unique<MemoryFileSystem>();
  out->folders_ = out->foldersOnDisk_ = foldersOnDisk_;
  for (const auto& [name, node] : namesOnDisk_) {
    // The node is copied, not shared, so that work on the result leaves this file system untouched
    // and a test can go on from here.
    auto copy = std::make_shared<Node>(*node);
    copy->data = copy->synced;
    copy->lockedBy = 0;
    out->names_[name] = out->namesOnDisk_[name] = copy;
  }
  out->cwd_ = cwd_;
  out->clock_ = clock_;
  return out;
}

void MemoryFileSystem::putFolder(const std::string& path, mode_t) {
  const std::string full = absolute(path);
  // Adds each folder on the way down: for "/a/b" the cut at 2 gives "/a" and the one at 4 gives
  // "/a/b". They count as on disk at once.
  for (std::size_t at = 1; at <= full.size(); ++at) {
    if (at < full.size() && full[at] != '/') continue;
    folders_.insert(full.substr(0, at));
    foldersOnDisk_.insert(full.substr(0, at));
  }
}

void MemoryFileSystem::putFile(const std::string& path, const std::string& bytes, mode_t mode) {
  const std::string full = absolute(path);
  putFolder(parentOf(full));
  // A new node replaces any old one, so descriptors opened earlier keep the old bytes. The file is
  // on disk from the start, and neither the fault hook nor the change callback runs.
  auto node = std::make_shared<Node>();
  node->data = node->synced = bytes;
  node->mode = mode;
  node->modified = {++clock_, 0};
  names_[full] = node;
  namesOnDisk_[full] = node;
}

// Checked when a file is opened; descriptors already open keep their access. A path without a file
// is ignored.
void MemoryFileSystem::chmod(const std::string& path, mode_t mode) {
  if (auto found = names_.find(absolute(path)); found != names_.end()) found->second->mode = mode;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  const std::string full = absolute(path);
  return names_.count(full) != 0 || folders_.count(full) != 0;
}

std::optional<std::string> MemoryFileSystem::read(const std::string& path) const {
  auto found = names_.find(absolute(path));
  if (found == names_.end()) return std::nullopt;
  return found->second->data;
}

// What a power cut would leave under this name now: nothing if the folder was not synced since the
// name was made, and otherwise the last synced bytes, which may be older than what read() gives.
std::optional<std::string> MemoryFileSystem::onDisk(const std::string& path) const {
  auto found = namesOnDisk_.find(absolute(path));
  if (found == namesOnDisk_.end()) return std::nullopt;
  return found->second->synced;
}

std::set<std::string> MemoryFileSystem::files() const {
  std::set<std::string> out;
  for (const auto& [name, node] : names_) out.insert(name);
  return out;
}

int MemoryFileSystem::open(const std::string& path, int flags, mode_t mode) {
  const std::string full = absolute(path);
  if (int error = faultFor("open", full)) return failed(error);
  if (folders_.count(full) != 0) {
    if (writable(flags)) return failed(EISDIR);
    return failed(EACCES);  // folders are listed, not read
  }
  auto found = names_.find(full);
  if (found != names_.end()) {
    if ((flags & O_CREAT) && (flags & O_EXCL)) return failed(EEXIST);
    // Only the owner's bits are looked at, and opening for both reading and writing needs both of
    // them.
    const mode_t needs = writable(flags) ? S_IWUSR : 0;
    const mode_t reads = (flags & O_ACCMODE) != O_WRONLY ? S_IRUSR : 0;
    if ((found->second->mode & (needs | reads)) != (needs | reads)) return failed(EACCES);
  } else {
    if (!(flags & O_CREAT)) return failed(ENOENT);
    if (folders_.count(parentOf(full)) == 0) return failed(ENOENT);
    // The permission test above is for files that exist: the opening that makes a file gets its
    // access whatever `mode` says. The new name is not on disk until syncFolder().
    auto node = std::make_shared<Node>();
    node->mode = mode & 07777;
    node->modified = {clock_ + 1, 0};
    found = names_.emplace(full, node).first;
    changed();
  }
  // Numbers are not used again after a close, so a stale descriptor gives EBADF and does not reach
  // another file.
  const int fd = nextFd_++;
  open_[fd] = Open{found->second, flags, 0, full};
  return fd;
}

int MemoryFileSystem::close(int fd) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  // The lock belongs to the descriptor that took it; closing another one on the same file leaves
  // it held.
  if (file->node->lockedBy == fd) file->node->lockedBy = 0;
  open_.erase(fd);
  return 0;
}

ssize_t MemoryFileSystem::put(Open& file, const void* data, std::size_t size, std::int64_t at) {
  if (!writable(file.flags)) return failed(EBADF);
  Node& node = *file.node;
  // Append mode overrides the position given, for pwrite() as well, as Linux does.
  if (file.flags & O_APPEND) at = static_cast<std::int64_t>(node.data.size());
  if (capacity_ >= 0) {
    const std::int64_t end = at + static_cast<std::int64_t>(size);
    const std::int64_t grows = end - static_cast<std::int64_t>(node.data.size());
    const std::int64_t room = capacity_ - used();
    // A write that does not fit is cut short, and fails when there is no room at all. With a
    // capacity of 10 and one file of 6 bytes, appending 8 grows it by 8 with room for 4: `fits` is
    // 4, and 4 is returned. The next append gets ENOSPC. Callers must therefore handle short
    // writes.
    if (grows > room) {
      const std::int64_t fits =
          std::max<std::int64_t>(0, static_cast<std::int64_t>(node.data.size()) + room - at);
      if (fits <= 0 || room <= 0) return failed(ENOSPC);
      size =
          static_cast<std::size_t>(std::min<std::int64_t>(fits, static_cast<std::int64_t>(size)));
    }
  }
  // A write beyond the end fills the gap with zeros, and the replace below needs `at` to lie
  // within the string.
  if (static_cast<std::size_t>(at) > node.data.size())
    node.data.resize(static_cast<std::size_t>(at), '\0');
  // The count replaced is limited to what the file holds after `at`; the rest extends it. Writing
  // "XYZ" at 4 into "abcdef" replaces 2 bytes and gives "abcdXYZ".
  node.data.replace(static_cast<std::size_t>(at),
                    std::min(size, node.data.size() - static_cast<std::size_t>(at)),
                    static_cast<const char*>(data), size);
  node.modified = {clock_ + 1, 0};
  changed();
  return static_cast<ssize_t>(size);
}

ssize_t MemoryFileSystem::write(int fd, const void* data, std::size_t size) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  if (int error = faultFor("write", file->path)) return failed(error);
  const ssize_t n = put(*file, data, size, file->offset);
  // The offset moves by what was really written, so a caller can go on after a short write; a
  // failure leaves it alone.
  if (n > 0)
    file->offset = (file->flags & O_APPEND) ? static_cast<std::int64_t>(file->node->data.size())
                                            : file->offset + n;
  return n;
}

ssize_t MemoryFileSystem::pwrite(int fd, const void* data, std::size_t size, std::int64_t at) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  if (int error = faultFor("pwrite", file->path)) return failed(error);
  return put(*file, data, size, at);
}

ssize_t MemoryFileSystem::pread(int fd, void* data, std::size_t size, std::int64_t at) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  if (int error = faultFor("pread", file->path)) return failed(error);
  if ((file->flags & O_ACCMODE) == O_WRONLY) return failed(EBADF);
  const std::string& bytes = file->node->data;
  // At or past the end is 0 bytes, not an error; a range that crosses the end gives the part that
  // exists.
  if (at >= static_cast<std::int64_t>(bytes.size())) return 0;
  const std::size_t n = std::min(size, bytes.size() - static_cast<std::size_t>(at));
  std::memcpy(data, bytes.data() + at, n);
  return static_cast<ssize_t>(n);
}

FileStatus MemoryFileSystem::statusOf(const Node& node) {
  FileStatus status;
  status.regular = true;
  status.size = static_cast<std::int64_t>(node.data.size());
  status.modified = node.modified;
  status.owner = ::getuid();
  status.mode = node.mode;
  return status;
}

int MemoryFileSystem::fstat(int fd, FileStatus& out) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  out = statusOf(*file->node);
  return 0;
}

int MemoryFileSystem::stat(const std::string& path, FileStatus& out) {
  const std::string full = absolute(path);
  // Cleared first, so that a path that is not found leaves no old values behind.
  out = FileStatus{};
  if (folders_.count(full) != 0) {
    out.directory = true;
    out.owner = ::getuid();
    out.mode = 0700;
    return 0;
  }
  auto found = names_.find(full);
  if (found == names_.end()) return failed(ENOENT);
  out = statusOf(*found->second);
  return 0;
}

int MemoryFileSystem::truncate(int fd, std::int64_t length) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  if (int error = faultFor("truncate", file->path)) return failed(error);
  if (!writable(file->flags)) return failed(EINVAL);
  file->node->data.resize(static_cast<std::size_t>(length), '\0');
  changed();
  return 0;
}

int MemoryFileSystem::allocate(int fd, std::int64_t at, std::int64_t length) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  if (int error = faultFor("allocate", file->path)) return failed(error);
  if (!writable(file->flags)) return failed(EBADF);
  // Grows the file to cover the range and never shrinks it: with 100 bytes, a range from 50 of
  // length 30 changes nothing, while one of length 100 adds 50 zeros. Unlike put(), it is all or
  // nothing when room is short.
  const auto end = static_cast<std::size_t>(at + length);
  std::string& data = file->node->data;
  if (end <= data.size()) return 0;
  if (capacity_ >= 0 && static_cast<std::int64_t>(end - data.size()) > capacity_ - used())
    return failed(ENOSPC);
  data.resize(end, '\0');
  file->node->modified = {clock_ + 1, 0};
  changed();
  return 0;
}

// Holds the node itself, so it goes on working after the descriptor is closed or the name is gone.
// The file system is held by reference and must outlive it.
class MemoryFileSystem::Mapping : public MappedBytes {
 public:
  Mapping(MemoryFileSystem& files, const Open& file, std::int64_t at, std::int64_t length)
      : files_(files), node_(file.node), from_(at), to_(at + length) {}

  bool store(std::int64_t at, std::string_view bytes) override {
    std::string& data = node_->data;
    const std::int64_t end = at + static_cast<std::int64_t>(bytes.size());
    // The file's size is looked at on each store, since it may have been truncated after mapping.
    // One store outside the window or the file spoils the mapping for good: later ones fail too,
    // even where they would fit.
    if (lost_ || at < from_ || end > to_ || end > static_cast<std::int64_t>(data.size())) {
      lost_ = true;
      // failed() sets errno and returns -1, so this comparison yields false.
      return files_.failed(EIO) == 0;
    }
    data.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
    node_->modified = {files_.clock_ + 1, 0};
    files_.changed();
    return true;
  }

 private:
  MemoryFileSystem& files_;
  std::shared_ptr<Node> node_;
  std::int64_t from_, to_;
  bool lost_ = false;
};

std::unique_ptr<MappedBytes> MemoryFileSystem::map(int fd, std::int64_t at, std::int64_t length) {
  Open* file = descriptor(fd);
  if (file == nullptr) return nullptr;
  if (int error = faultFor("map", file->path)) {
    failed(error);
    return nullptr;
  }
  // Needs a descriptor open for both reading and writing, as a shared writable mapping does. The
  // range is not checked here but on each store.
  if (!writable(file->flags) || (file->flags & O_ACCMODE) == O_WRONLY) {
    failed(EACCES);
    return nullptr;
  }
  return std::make_unique<Mapping>(*this, *file, at, length);
}

int MemoryFileSystem::sync(int fd) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  if (int error = faultFor("sync", file->path)) return failed(error);
  // Bytes only: a new or renamed file also needs syncFolder() on its folder to be found after a
  // power cut. The change is reported although the contents look the same, because what a power
  // cut would leave is now different.
  file->node->synced = file->node->data;
  changed();
  return 0;
}

int MemoryFileSystem::setAppend(int fd) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  file->flags |= O_APPEND;
  return 0;
}

int MemoryFileSystem::lock(int fd) {
  Open* file = descriptor(fd);
  if (file == nullptr) return -1;
  // Zero means unlocked. A second descriptor on the same file is refused even within this process,
  // while the holder may lock again.
  if (file->node->lockedBy != 0 && file->node->lockedBy != fd) return failed(EWOULDBLOCK);
  file->node->lockedBy = fd;
  return 0;
}

int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  const std::string source = absolute(from);
  const std::string target = absolute(to);
  if (int error = faultFor("rename", source)) return failed(error);
  auto found = names_.find(source);
  if (found == names_.end()) return failed(ENOENT);
  if (folders_.count(parentOf(target)) == 0) return failed(ENOENT);
  // Keeps the node alive past the erase, which ends the iterator. A file already at the target
  // loses that name, but its open descriptors still reach it. On disk both names stay as they were
  // until their folders are synced.
  auto node = found->second;
  names_.erase(found);
  names_[target] = node;
  changed();
  return 0;
}

int MemoryFileSystem::unlink(const std::string& path) {
  const std::string full = absolute(path);
  if (int error = faultFor("unlink", full)) return failed(error);
  if (folders_.count(full) != 0) return failed(EISDIR);
  // Removes the current name alone: open descriptors keep the node, and a power cut before
  // syncFolder() brings a synced name back.
  if (names_.erase(full) == 0) return failed(ENOENT);
  changed();
  return 0;
}

int MemoryFileSystem::mkdir(const std::string& path, mode_t) {
  const std::string full = absolute(path);
  if (int error = faultFor("mkdir", full)) return failed(error);
  if (folders_.count(full) != 0 || names_.count(full) != 0) return failed(EEXIST);
  if (folders_.count(parentOf(full)) == 0) return failed(ENOENT);
  folders_.insert(full);
  changed();
  return 0;
}

int MemoryFileSystem::syncFolder(const std::string& path) {
  const std::string full = absolute(path);
  if (int error = faultFor("syncFolder", full)) return failed(error);
  if (folders_.count(full) == 0) return failed(ENOENT);
  // Makes the on-disk names of this one folder match the current ones: stale entries go first,
  // then the present ones are added. Deeper levels are untouched. After moving "/a/x" to "/b/x",
  // syncing just "/b" leaves both names on disk till "/a" is synced too.
  for (auto it = namesOnDisk_.begin(); it != namesOnDisk_.end();)
    it = parentOf(it->first) == full ? namesOnDisk_.erase(it) : std::next(it);
  for (const auto& [name, node] : names_)
    if (parentOf(name) == full) namesOnDisk_[name] = node;
  // The same for direct subfolders. The root is its own parent here and would otherwise be dropped
  // when "/" is synced.
  for (auto it = foldersOnDisk_.begin(); it != foldersOnDisk_.end();)
    it = *it != "/" && parentOf(*it) == full ? foldersOnDisk_.erase(it) : std::next(it);
  for (const std::string& folder : folders_)
    if (folder != "/" && parentOf(folder) == full) foldersOnDisk_.insert(folder);
  changed();
  return 0;
}

int MemoryFileSystem::list(const std::string& folder, std::vector<std::string>& names) {
  const std::string full = absolute(folder);
  names.clear();
  if (folders_.count(full) == 0) return failed(ENOENT);
  // Gives bare names without the path, files before subfolders, and nothing from deeper levels.
  for (const auto& [name, node] : names_)
    if (parentOf(name) == full) names.push_back(name.substr(name.rfind('/') + 1));
  for (const std::string& f : folders_)
    if (f != "/" && parentOf(f) == full) names.push_back(f.substr(f.rfind('/') + 1));
  return 0;
}

int MemoryFileSystem::changeDirectory(const std::string& path) {
  const std::string full = absolute(path);
  if (folders_.count(full) == 0) return failed(ENOENT);
  // Stored in absolute form, since absolute() puts it before relative paths.
  cwd_ = full;
  return 0;
}
