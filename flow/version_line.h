// The program's name and version as the entry screen and the log's opening
// block both show it (the title screen's own line is written differently).
#pragma once

#include <string>

#include "machine/sjis.h"

inline const std::string& versionLine() { return SJ("トリヴェン Ver. 3.0"); }
