// Where the journals of runs lie ($XDG_STATE_HOME/triven, by default
// ~/.local/state/triven), and which of them belong to runs no longer
// running: a running run holds a lock on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/file_system.h"

namespace journal {

// The folder from the environment, or nothing when neither XDG_STATE_HOME
// (an absolute path) nor HOME is set.
std::optional<std::string> folderFromEnvironment();

// A journal file, opened and locked by this process.
struct LockedFile {
  int fd = -1;
  std::string path;
};

// A new journal in the folder (made, mode 0700, when missing), locked, its
// header already written: whole or not there at all. Empty path and the
// system's error in `error` when it cannot be made.
LockedFile createLocked(const std::string& folder, const std::string& header, std::string& error,
                        FileSystem& files = systemFiles());

// The journals whose run is no longer running, newest first.
std::vector<std::string> unfinished(const std::string& folder, FileSystem& files = systemFiles());

// Takes a journal of a run no longer running: opened and locked. fd -1
// when it is locked by a running run or cannot be opened.
LockedFile take(const std::string& path, FileSystem& files = systemFiles());

// Reads the whole journal from its file, however long the run made it;
// false with `error` set when it cannot be read.
bool readAll(int fd, std::string& bytes, std::string& error, FileSystem& files = systemFiles());

}  // namespace journal
