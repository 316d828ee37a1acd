// A command-line argument as it may be shown in a message: printable ASCII
// as it is, every other byte as \xNN, so that no argument reaches the
// terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

#include "machine/shown_text.h"

inline std::string shownArgument(std::string_view arg) { return shownText(arg); }
