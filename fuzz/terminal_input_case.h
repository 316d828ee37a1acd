// One fuzz case: the terminal front-end's input path. Bytes typed into a
// pseudo-terminal reach the program as keys through TerminalFrontend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte chooses the terminal's character set; the rest (1 kB at
// most, without Ctrl+Z, which stops the program) are typed at once. The front-end must give the
// keys that the key decoder makes of the same bytes, without those it takes itself (F12, each a
// screenshot; Ctrl+L), each key one the program knows, and the hang-up once the terminal is gone.
// Returns the first broken invariant.
std::string runTerminalInputCase(const std::uint8_t* data, std::size_t size);
