// Keys typed into the focused window with xdotool, as the race scripts of
// test_support/race_script.h give them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "machine/key.h"
#include "test_support/x_session.h"

struct XdoKeys {
  const XSession& x;
  XdoKeys& type(std::string_view ascii) {
    EXPECT_EQ(x.xdotool({"type", "--delay", "5", std::string(ascii)}), 0);
    return *this;
  }
  XdoKeys& line(std::string_view ascii) { return type(ascii).key(keys::kReturn); }
  XdoKeys& key(const KeyOrWayOut& k) {
    const char* name = k == keys::kReturn   ? "Return"
                       : k == keys::kEscape ? "Escape"
                       : k == WayOut::Break ? "ctrl+c"
                                            : "F12";
    EXPECT_EQ(x.xdotool({"key", name}), 0);
    return *this;
  }
};
