// Values read from texts, and the rounding every computed row and column takes.
#pragma once

#include <string>
#include <string_view>

// The number at the start of the text: leading blanks skipped, an optional
// sign, digits with an optional point, an optional exponent (E or D and a
// signed whole number). A text that does not start with a number gives 0.
float numericValue(std::string_view text);

// True when the text holds exactly one number, blanks around it allowed; an
// empty text counts as the number 0.
bool isSingleNumber(std::string_view text);

// The nearest whole number; an exact half goes to the even neighbour.
int roundToWhole(double value);

// a to z become A to Z; everything else, double-byte characters included, stays.
std::string upperCase(std::string_view text);
