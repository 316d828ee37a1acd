// The check before a resume: the lost run's journal replayed with no
// front-end, its logs compared with the files and nothing written.
#pragma once

#include <string>

#include "machine/file_system.h"
#include "machine/journal_format.h"

// What the check says when the replay reached the front-end (a fault).
inline constexpr const char* kCheckWentPast = "the check went past the journal";

// Empty when the journal fits the program and the logs (in the current
// directory of `files`) are as its run left them; else the one line that
// says why not.
std::string checkLostRun(const journal::Contents& contents, std::size_t bytes,
                         FileSystem& files = systemFiles());
