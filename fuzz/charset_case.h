// One fuzz case: the terminal's character sets both ways. What the program
// shows (Shift-JIS) converted for a UTF-8, EUC-JP or Shift-JIS terminal, what
// such a terminal types converted into keys, the EUC-JP row-and-cell
// conversion, and the character set chosen from a locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte chooses the character set (and the locale's questions);
// the rest are read as shown Shift-JIS text, as typed bytes, as EUC-JP and
// Shift-JIS pairs, and as a codeset and a locale name. Returns the first
// broken invariant.
std::string runCharsetCase(const std::uint8_t* data, std::size_t size);
