#include "machine/journal_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "machine/journal_readme.h"
#include "machine/shown_text.h"

namespace journal {

namespace {

constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kSuffix = ".journal";
constexpr std::string_view kDraftSuffix = ".new";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

bool makeFolders(FileSystem& files, const std::string& path) {
  // Every missing folder on the way, the last ones the user's own.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (files.mkdir(part, 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// run-<seconds>-<process>-<count>: when the run started, and which of its
// process's journals it is. A name of another form sorts as the oldest.
std::tuple<long long, long long, long long> started(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  long long parts[3] = {-1, -1, -1};
  std::size_t at = kPrefix.size();
  for (long long& part : parts) {
    if (at >= name.size()) break;
    char* end = nullptr;
    part = std::strtoll(name.c_str() + at, &end, 10);
    at = static_cast<std::size_t>(end - name.c_str()) + 1;
  }
  return {parts[0], parts[2], parts[1]};
}

// True when the run took no key: its records are ways out only.
bool keyless(const Contents& contents) {
  return std::all_of(contents.records.begin(), contents.records.end(),
                     [](const Record& r) { return std::holds_alternative<WayOutRecord>(r); });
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

std::string checkFolder(const std::string& folder, bool make, bool* missing, FileSystem& files) {
  const std::string shown = shownText(folder);
  if (make && !makeFolders(files, folder)) return shown + ": " + std::strerror(errno);
  FileStatus st;
  if (files.stat(folder, st) != 0) {
    if (missing != nullptr) *missing = errno == ENOENT;
    return shown + ": " + std::strerror(errno);
  }
  if (!st.directory) return shown + " is not a folder";
  if (st.owner != ::geteuid()) return shown + " belongs to another user";
  if ((st.mode & 022) != 0) return shown + " can be written by others (chmod go-w makes it yours)";
  return {};
}

LockedFile createLocked(const std::string& folder, const std::string& header, std::string& error,
                        FileSystem& files, const std::string& replacing) {
  if (error = checkFolder(folder, true, nullptr, files); !error.empty()) return {};
  // What the folder holds, for whoever finds it (once; never overwritten).
  if (int fd = files.open(folder + "/README", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
      fd >= 0) {
    writeAll(files, fd, kJournalReadme);
    files.close(fd);
  }
  static long long made = 0;
  // A draft can be taken for a stale one by a listing in the instant before
  // it is locked: then another is made.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string base = folder + "/" + std::string(kPrefix) +
                             std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) +
                             "-" + std::to_string(++made);
    // Written under another name, synced and renamed, so that no one finds a
    // journal without its header, even after a power cut.
    const std::string draft = base + std::string(kDraftSuffix);
    const std::string path = replacing.empty() ? base + std::string(kSuffix) : replacing;
    const int fd = files.open(draft, O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW, 0600);
    if (fd < 0) {
      error = shownText(draft) + ": " + std::strerror(errno);
      return {};
    }
    if (files.lock(fd) != 0) {
      files.close(fd);
      continue;
    }
    int failure = writeAll(files, fd, header);
    if (failure == 0 && files.sync(fd) != 0) failure = errno;
    if (failure == 0 && files.rename(draft, path) != 0) failure = errno;
    if (failure != 0) {
      files.close(fd);
      files.unlink(draft);
      if (failure == ENOENT) continue;
      error = shownText(draft) + ": " + std::strerror(failure);
      return {};
    }
    // The new name on disk too; a folder that cannot say so still holds it.
    files.syncFolder(folder);
    return {fd, path};
  }
  error = shownText(folder) + ": no journal could be made";
  return {};
}

std::vector<Waiting> unfinished(const std::string& folder, FileSystem& files) {
  std::vector<Waiting> found;
  std::vector<std::string> names;
  if (files.list(folder, names) != 0) return found;
  for (const std::string& name : names) {
    if (name.rfind(kPrefix, 0) != 0) continue;
    const bool draft = endsWith(name, kDraftSuffix);
    if (!draft && !endsWith(name, kSuffix)) continue;
    Waiting w;
    w.path = folder + "/" + name;
    LockedFile file = take(w.path, w.unreadable, files);
    if (file.fd < 0) {
      // A running run's, or one that is no journal: listed, never read.
      if (!w.unreadable.empty() && !draft) found.push_back(std::move(w));
      continue;
    }
    FileStatus st;
    if (files.fstat(file.fd, st) == 0) w.changed = st.modified;
    std::string bytes;
    if (readAll(file.fd, bytes, w.unreadable, files)) {
      w.unreadable = parse(bytes, w.contents);
      w.bytes = bytes.size();
    }
    // A draft's run was lost before its journal was named; a run lost
    // before its first key has nothing to go on with.
    const bool empty = w.unreadable.empty() && keyless(w.contents);
    if (draft || empty) files.unlink(w.path);
    files.close(file.fd);
    if (draft || empty) continue;
    w.keys = static_cast<std::size_t>(
        std::count_if(w.contents.records.begin(), w.contents.records.end(),
                      [](const Record& r) { return std::holds_alternative<KeyRecord>(r); }));
    found.push_back(std::move(w));
  }
  std::sort(found.begin(), found.end(), [](const Waiting& a, const Waiting& b) {
    const auto order = [](const Waiting& w) {
      return std::tuple_cat(std::make_tuple(w.changed.tv_sec, w.changed.tv_nsec), started(w.path),
                            std::make_tuple(w.path));
    };
    return order(a) > order(b);
  });
  return found;
}

LockedFile take(const std::string& path, std::string& error, FileSystem& files) {
  error.clear();
  const int fd = files.open(path, O_RDWR | O_APPEND | O_NOFOLLOW);
  if (fd < 0) {
    error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return {};
  }
  if (files.lock(fd) != 0) {
    files.close(fd);
    return {};
  }
  FileStatus st;
  if (files.fstat(fd, st) != 0) {
    error = std::strerror(errno);
  } else if (!st.regular) {
    error = "it is not a regular file";
  } else if (st.owner != ::geteuid()) {
    error = "it belongs to another user";
  } else {
    return {fd, path};
  }
  files.close(fd);
  return {};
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
