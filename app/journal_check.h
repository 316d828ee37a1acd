// The check before a resume: the lost run's journal replayed with no
// front-end, its logs compared with the files and nothing written.
#pragma once

#include <string>

#include "machine/journal_format.h"

// Empty when the journal fits the program and the logs (in the current
// directory) are as its run left them; else the one line that says why not.
std::string checkLostRun(const journal::Contents& contents, std::size_t bytes);
