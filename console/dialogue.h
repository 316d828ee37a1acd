// The reusable questions and blanking operations of the dialogue.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

// Asks at (row, column) until the key is Y, y, N or n; a refused key stays
// visible after the prompt until the question is written again.
Key askYesNo(Console& console, int row, int column, std::string_view prompt);

// Asks a line at (row, column), after the lead text, until its value lies
// from low to high; always once at least, whatever the range.
std::string askInRange(Console& console, int row, int column, std::string_view lead,
                       std::string_view prompt, float low, float high);

// Asks a number at (row, column) until it lies from low to high.
float askNumberInRange(Console& console, int row, int column, std::string_view prompt, float low,
                       float high);

// Rows 9 to 20 blanked (79 blanks each, no line end).
void clearDialogueArea(Console& console);

// The prompt row blanked: 79 blanks from column 1, then the line ends.
void blankPromptRow(Console& console, int promptRow);

inline bool isYes(const Key& k) { return k == "Y" || k == "y"; }
inline bool isNo(const Key& k) { return k == "N" || k == "n"; }
