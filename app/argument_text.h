// A command-line argument as it may be shown in a message: printable ASCII
// as it is, every other byte as \xNN, so that no argument reaches the
// terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

inline std::string shownArgument(std::string_view arg) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : arg) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}
