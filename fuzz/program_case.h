// One fuzz case: the whole program on the scripted front-end, fed a key
// stream made from arbitrary bytes, with the invariants checked after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/key.h"

// The keys that a byte stream stands for: most bytes are the key of that
// byte (a Shift-JIS lead byte takes the next byte with it); 0xFF followed by
// a byte picks a key without a character, ESC, RETURN, or the break key.
std::vector<Key> keysFromBytes(const std::uint8_t* data, std::size_t size);

// Runs the program in a fresh temporary directory until the keys run out,
// and returns the first broken invariant, or an empty text when all hold.
std::string runProgramCase(const std::vector<Key>& keys);
