// One fuzz case of the window's event-to-key mapping: SDL events made from
// bytes, each mapped on its own, with the invariants of what comes out.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The events of the bytes: a record per event, a kind byte and its fields.
//   'k'  a key pressed: the key (4 bytes, little-endian), the modifiers (2),
//        a repeat flag (1)
//   't'  typed text: a length n (taken modulo 33), then n bytes; 32 bytes
//        leave the text without its closing NUL
//   'w'  a window event: its number (1)
//   'q'  quit
// Any other byte b is an event of type 0x300 + (b % 16) with nothing else
// set (the keyboard's block of event types). A record cut short by the end
// of the bytes takes zeros.
std::vector<SDL_Event> eventsFromBytes(const std::uint8_t* data, std::size_t size);

// Maps every event of the bytes; returns the first broken invariant, or an
// empty text: every key is one the program knows; an action comes without
// keys; a key press gives one key at most and nothing for a character key
// without Ctrl (its character comes as text); F12 and Print Screen save a
// screenshot; text gives one key per character, each the character typed
// (full-width ASCII as ASCII) or a key without a character, and never more
// keys than bytes.
std::string runWindowKeysCase(const std::uint8_t* data, std::size_t size);
