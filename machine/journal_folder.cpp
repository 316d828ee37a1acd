/*
 * Makes, finds, locks and reads the journal files of a folder. The lock is the sign of life:
 * createLocked() and take() hand back a descriptor that still holds it, and it lasts until that
 * descriptor is closed. unfinished() tries the lock of each journal and lets it go again, so its
 * list is only a snapshot and a caller has to take() the chosen path anew.
 */
#include "machine/journal_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
// Far more than the keys of any race: a larger file is no journal.
constexpr off_t kLargestJournal = 16 << 20;

// Cuts the path at each slash and makes the parts in turn: "/home/a/x" gives "/home", "/home/a"
// and then the whole. EEXIST is no failure, but it is also what a plain file in the way gives,
// hence the stat at the end.
bool makeFolders(const std::string& path) {
  // Every missing folder on the way, the last ones the user's own.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> folderFromEnvironment() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative or empty value counts as unset: with XDG_STATE_HOME "state" and HOME "/home/a" the
  // folder is "/home/a/.local/state/triven".
  if (state != nullptr && state[0] == '/') return std::string(state) + "/triven";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/triven";
  return std::nullopt;
}

LockedFile createLocked(const std::string& folder, const std::string& header, std::string& error) {
  if (!makeFolders(folder)) {
    error = folder + ": " + std::strerror(errno);
    return {};
  }
  // What the folder holds, for whoever finds it (once; never overwritten).
  const std::string readme = folder + "/README";
  // O_EXCL makes the open fail when a README is there already. A failure here does not stop the
  // journal from being made.
  if (int fd = ::open(readme.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
    writeAll(fd, std::string(kJournalReadme));
    ::close(fd);
  }
  std::random_device random;
  const std::string base = folder + "/run-" + std::to_string(std::time(nullptr)) + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000);
  // Written under another name and renamed, so that no one finds a journal
  // without its header.
  const std::string draft = base + ".new";
  // O_APPEND puts each write at the file's current end, also after FileStore::cut() has shortened
  // it. O_CLOEXEC keeps the descriptor, and the lock with it, from passing to a program started by
  // exec.
  int fd = ::open(draft.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = draft + ": " + std::strerror(errno);
    return {};
  }
  const std::string path = base + std::string(kSuffix);
  // The order matters: locked, then the header, then the rename. The lock stays with the file
  // through the rename, so the ".journal" name first appears on a journal that is already locked
  // and has its header; unfinished() passes over the ".new" name.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeAll(fd, header) ||
      ::rename(draft.c_str(), path.c_str()) != 0) {
    // The error text is taken first, since close and unlink may change errno.
    error = draft + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(draft.c_str());
    return {};
  }
  return {fd, path};
}

std::vector<std::string> unfinished(const std::string& folder) {
  std::vector<std::pair<std::timespec, std::string>> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return {};
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= kSuffix.size() ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    const std::string path = folder + "/" + name;
    // A journal that cannot be locked belongs to a running run and is left out, this process's own
    // included: flock also conflicts between two separate opens in one process.
    LockedFile file = take(path);
    if (file.fd < 0) continue;
    struct stat st {};
    if (::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode)) found.push_back({st.st_mtim, path});
    ::close(file.fd);
  }
  ::closedir(dir);
  // Newest first by seconds, then nanoseconds: 100 s 5 ns comes before 100 s 2 ns, and both before
  // 99 s 9 ns. Equal times fall back to the path, so the order is the same on every call.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second > b.second;
  });
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

LockedFile take(const std::string& path) {
  // O_RDWR because a resumed run goes on writing to this file. O_NOFOLLOW refuses a symbolic link
  // as the last part of the path.
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {};
  }
  return {fd, path};
}

bool readAll(int fd, std::string& bytes, std::string& error) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > kLargestJournal) {
    error = "it is too large to be a journal of triven";
    return false;
  }
  bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pread takes its own offset and leaves the descriptor's position alone. Should the file have
    // become shorter since fstat, a read of 0 ends the loop and the text is cut to what was read.
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

}  // namespace journal
