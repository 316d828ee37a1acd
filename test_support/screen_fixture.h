// A console on the scripted front-end, with whole-row read-back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "machine/machine.h"
#include "scripted/scripted_frontend.h"
#include "test_support/screen_text.h"

struct ScreenFixture : ::testing::Test {
  ScriptedFrontend frontend;
  Machine machine{frontend};
  Console console{machine};

  const TextScreen& screen() const { return machine.screen(); }
  std::string row(int r) const { return machine.screen().rowText(r); }

  // A row's expected text: the UTF-8 text padded with blanks to 80 cells.
  static std::string pad(const std::string& utf8) { return screen_text::pad(utf8); }
};
