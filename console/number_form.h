// The plain number form: a sign cell, at most 7 significant digits, a blank.
#pragma once

#include <string>

// " 5 ", " 12.5 ", " .05 ", "-1 ", " 1.234568E+07 ", " 1E-08 ".
std::string plainNumber(float value);
