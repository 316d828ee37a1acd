// Where the journals of runs lie ($XDG_STATE_HOME/triven, by default
// ~/.local/state/triven), and which of them belong to runs no longer
// running: a running run holds a lock on its own.
//
// The folder must be the user's alone: one owned by another user, or that
// others may write to, could hold a journal planted there, which --resume
// would replay as the user's own. A journal is trusted only when the opened
// file itself is the user's (its descriptor's owner; never through a link).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "machine/file_system.h"
#include "machine/journal_format.h"

namespace journal {

// The folder from the environment, or nothing when neither XDG_STATE_HOME
// (an absolute path) nor HOME is set.
std::optional<std::string> folderFromEnvironment();

// Checks the folder before it is used, making it (mode 0700, with the
// folders on the way) when missing and `make` is set. Empty when it can be
// used; else the one line that says why not: it cannot be made, it is no
// folder, it belongs to another user, or others than its owner may write to
// it. `missing` is set when it is not there (and was not made).
std::string checkFolder(const std::string& folder, bool make, bool* missing = nullptr,
                        FileSystem& files = systemFiles());

// A journal file, opened and locked by this process.
struct LockedFile {
  int fd = -1;
  std::string path;
};

// A new journal in the folder (checked with checkFolder), locked, its
// header already written and synced: whole or not there at all. Under the
// name `replacing` when given, which it replaces in one rename (a new race's
// journal in place of the one before), so that a loss at any instant leaves
// one journal, never two. fd -1 and the reason in `error` when it cannot be
// made.
LockedFile createLocked(const std::string& folder, const std::string& header, std::string& error,
                        FileSystem& files = systemFiles(), const std::string& replacing = {});

// A journal of a run no longer running, as a listing shows it.
struct Waiting {
  std::string path;
  std::timespec changed{};  // its last write: the run's last key
  std::size_t keys = 0;     // the keys the run took
  Contents contents;
  std::size_t bytes = 0;
  // Why it cannot be read as a journal (empty when it can).
  std::string unreadable;
};

// The journals whose run is no longer running, newest first; ties in the
// time of change are broken by when their run started (the name), never at
// random. Drafts left by a run lost while it made its journal, and journals
// of runs lost before their first key, hold nothing to resume: they go.
std::vector<Waiting> unfinished(const std::string& folder, FileSystem& files = systemFiles());

// Takes a journal of a run no longer running: opened and locked. fd -1 when
// it is locked by a running run (`error` empty) or cannot be taken (`error`
// says why: gone, a link, not a file, another user's).
LockedFile take(const std::string& path, std::string& error, FileSystem& files = systemFiles());

// Reads the whole journal from its file, however long the run made it;
// false with `error` set when it cannot be read.
bool readAll(int fd, std::string& bytes, std::string& error, FileSystem& files = systemFiles());

}  // namespace journal
