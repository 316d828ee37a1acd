// A console on the scripted front-end, with whole-row read-back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "machine/machine.h"
#include "scripted/scripted_frontend.h"

struct ScreenFixture : ::testing::Test {
  ScriptedFrontend frontend;
  Machine machine{frontend};
  Console console{machine};

  const TextScreen& screen() const { return machine.screen(); }
  std::string row(int r) const { return machine.screen().rowText(r); }

  // A row's expected text: the UTF-8 text padded with blanks to 80 cells
  // (a character outside ASCII and half-width kana counts two cells).
  static std::string pad(const std::string& utf8) {
    int cells = 0;
    for (std::size_t i = 0; i < utf8.size();) {
      auto b = static_cast<unsigned char>(utf8[i]);
      std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      bool halfKana = len == 3 && b == 0xEF &&
                      ((static_cast<unsigned char>(utf8[i + 1]) == 0xBD &&
                        static_cast<unsigned char>(utf8[i + 2]) >= 0xA1) ||
                       static_cast<unsigned char>(utf8[i + 1]) == 0xBE);
      cells += (len == 1 || halfKana) ? 1 : 2;
      i += len;
    }
    return utf8 + std::string(cells < 80 ? static_cast<std::size_t>(80 - cells) : 0, ' ');
  }
};
