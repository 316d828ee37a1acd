// Outside text (an argument, a directory's name) as it may be shown in a
// message: printable ASCII as it is, every other byte as \xNN, so that none
// of it reaches the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

inline std::string shownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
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
