#include "machine/journal_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "machine/journal_readme.h"

namespace journal {

namespace {

constexpr std::string_view kSuffix = ".journal";

bool makeFolders(FileSystem& files, const std::string& path) {
  // Every missing folder on the way, the last ones the user's own.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (files.mkdir(part, 0700) != 0 && errno != EEXIST) return false;
  }
  FileStatus st;
  return files.stat(path, st) == 0 && st.directory;
}

}  // namespace

std::optional<std::string> folderFromEnvironment() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/triven";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/triven";
  return std::nullopt;
}

LockedFile createLocked(const std::string& folder, const std::string& header, std::string& error,
                        FileSystem& files) {
  if (!makeFolders(files, folder)) {
    error = folder + ": " + std::strerror(errno);
    return {};
  }
  // What the folder holds, for whoever finds it (once; never overwritten).
  const std::string readme = folder + "/README";
  if (int fd = files.open(readme, O_WRONLY | O_CREAT | O_EXCL, 0600); fd >= 0) {
    writeAll(files, fd, kJournalReadme);
    files.close(fd);
  }
  std::random_device random;
  const std::string base = folder + "/run-" + std::to_string(std::time(nullptr)) + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000);
  // Written under another name, synced and renamed, so that no one finds a
  // journal without its header, even after a power cut.
  const std::string draft = base + ".new";
  int fd = files.open(draft, O_RDWR | O_CREAT | O_EXCL | O_APPEND, 0600);
  if (fd < 0) {
    error = draft + ": " + std::strerror(errno);
    return {};
  }
  const std::string path = base + std::string(kSuffix);
  int failure = 0;
  if (files.lock(fd) != 0)
    failure = errno;
  else if ((failure = writeAll(files, fd, header)) == 0 &&
           (files.sync(fd) != 0 || files.rename(draft, path) != 0))
    failure = errno;
  if (failure != 0) {
    error = draft + ": " + std::strerror(failure);
    files.close(fd);
    files.unlink(draft);
    return {};
  }
  // The new name on disk too; a folder that cannot say so still holds it.
  files.syncFolder(folder);
  return {fd, path};
}

std::vector<std::string> unfinished(const std::string& folder, FileSystem& files) {
  std::vector<std::pair<std::timespec, std::string>> found;
  std::vector<std::string> names;
  if (files.list(folder, names) != 0) return {};
  for (const std::string& name : names) {
    if (name.size() <= kSuffix.size() ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    const std::string path = folder + "/" + name;
    LockedFile file = take(path, files);
    if (file.fd < 0) continue;
    FileStatus st;
    if (files.fstat(file.fd, st) == 0 && st.regular) found.push_back({st.modified, path});
    files.close(file.fd);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second > b.second;
  });
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

LockedFile take(const std::string& path, FileSystem& files) {
  int fd = files.open(path, O_RDWR | O_APPEND | O_NOFOLLOW);
  if (fd < 0) return {};
  if (files.lock(fd) != 0) {
    files.close(fd);
    return {};
  }
  return {fd, path};
}

bool readAll(int fd, std::string& bytes, std::string& error, FileSystem& files) {
  FileStatus st;
  if (files.fstat(fd, st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!st.regular) {
    error = "it is not a regular file";
    return false;
  }
  bytes.clear();
  char block[1 << 16];
  for (std::int64_t at = 0;;) {
    const ssize_t n = files.pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    bytes.append(block, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace journal
