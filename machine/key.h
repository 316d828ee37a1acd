// Keys as the program reads them: a text of one character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/ways_out.h"

// A key is the Shift-JIS text of one character ("a", "\r" for RETURN, "\x1b"
// for ESC, two bytes for a double-byte character). Keys that produce no
// character (cursor and function keys, a typed character without a Shift-JIS
// form) arrive as a text starting with a NUL byte, which no question accepts.
using Key = std::string;

namespace keys {
inline const Key kReturn = "\r";
inline const Key kEscape = "\x1b";
inline const Key kBackspace = "\b";
inline const Key kDelete = "\x7f";
// A key without a character, such as a cursor key.
inline const Key kOther{"\0other", 6};
// The line editor's keys (Ctrl+U, Ctrl+W): erase the line typed so far, or
// its last word. No question takes them.
inline const Key kEraseLine{"\0eraseline", 10};
inline const Key kEraseWord{"\0eraseword", 10};
// A typed character that has no Shift-JIS form.
inline const Key kUnconvertible{"\0unconvertible", 14};

// True when the key shows as a character: printable ASCII, half-width kana or
// a double-byte character.
bool isPrintable(std::string_view key);
}  // namespace keys

// What a front-end hands the machine when it is asked for a key: a key, or
// in its place one of the ways out; or nothing, for a poll that found no
// key pending.
class KeyOrWayOut {
 public:
  KeyOrWayOut() = default;
  KeyOrWayOut(Key key) : key_(std::move(key)) {}
  KeyOrWayOut(const char* key) : key_(key) {}
  KeyOrWayOut(WayOut way) : way_(way) {}

  bool isWayOut() const { return way_.has_value(); }
  // The way out; only when isWayOut().
  WayOut wayOut() const { return *way_; }
  // The key; empty for a way out or nothing.
  const Key& key() const { return key_; }
  bool empty() const { return !way_ && key_.empty(); }

  bool operator==(const KeyOrWayOut&) const = default;

 private:
  Key key_;
  std::optional<WayOut> way_;
};
