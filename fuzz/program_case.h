// One fuzz case: the whole program on the scripted front-end, fed a key
// stream made from arbitrary bytes, with the invariants checked after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/key.h"

// The keys that a byte stream stands for: most bytes are the key of that
// byte (a Shift-JIS lead byte takes the next byte with it, and a pair that is
// no character is a key without a Shift-JIS form, as the terminal gives it);
// 0xFF followed by a byte picks a key without a character, ESC, RETURN, or
// the break key.
std::vector<Key> keysFromBytes(const std::uint8_t* data, std::size_t size);

struct ProgramCaseResult {
  // The first broken invariant, or an empty text when all held.
  std::string problem;
  // Races that reached their picks, by table layout (maiden, regular,
  // steeplechase), so that a seed can show what it covers.
  std::array<int, 3> races{};
};

// Runs the program in a fresh temporary directory until the keys run out,
// checking the screen at every key the program waits for, each race at its
// picks, and the log at the end.
ProgramCaseResult runProgramCase(const std::vector<Key>& keys);
