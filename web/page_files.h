// The files of the program on the page: emscripten's, in memory, and for
// the logs the browser's storage, which every tab of the page shares
// (web/log_store.js). Each change of a log is made under the lock of the
// logs, on the log as the storage holds it at that moment, and saved before
// the lock goes: so one tab's race is added to what another tab's left.
#pragma once

#include "machine/file_system.h"

FileSystem& pageFiles();
