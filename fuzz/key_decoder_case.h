// One fuzz case of the terminal's key decoder: raw bytes as a terminal may
// send them, with the invariants of the keys that come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte chooses how the rest is cut into reads and how far apart
// in time they come. Returns the first broken invariant, or an empty text:
// every key is one the program knows (a printable character or a special
// key), no more keys than bytes, reads at one moment give the same keys
// however the bytes are cut, and after the time-out nothing is held back.
std::string runKeyDecoderCase(const std::uint8_t* data, std::size_t size);
