// Keys as the program reads them: a text of one character.
#pragma once

#include <string>
#include <string_view>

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
// Ctrl+C or SIGINT: the break key.
inline const Key kBreak{"\0break", 6};
// The display has gone away (a terminal hung up).
inline const Key kHangUp{"\0hangup", 7};
// The front-end asks the program to end (SIGTERM, a closed window).
inline const Key kEndRequested{"\0end", 4};

// True when the key shows as a character: printable ASCII, half-width kana or
// a double-byte character.
bool isPrintable(std::string_view key);
}  // namespace keys
