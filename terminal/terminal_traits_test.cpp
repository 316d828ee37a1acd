/*
 * Checks terminalTraits() against a table of environments, one row per terminal or nesting of
 * terminals. Each row's map stands in for the process environment, so the result does not depend
 * on where the test runs.
 */
#include "terminal/terminal_traits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct TraitsCase {
  const char* name;
  std::map<std::string, std::string> environment;
  bool underlineColour;
  bool titleStack;
  bool drawsBoxGlyphs;
  // The last two have defaults, so a row spells them out only where it departs from them or needs
  // to reach the second.
  bool erasesInBackground = true;
  bool widensUnderline = false;
};

TEST(TerminalTraits, FromTheNamesATerminalRunsUnder) {
  // Neighbouring rows differ in what decides a trait. TERM=screen with TMUX set loses the
  // underline colour but keeps the title stack; adding STY makes it count as GNU screen, which
  // also loses the title stack and the background erase. XTERM_VERSION widens the underline alone,
  // but not with TMUX beside it.
  const TraitsCase cases[] = {
      {"a terminal calling itself xterm", {{"TERM", "xterm-256color"}}, true, true, false},
      {"xterm",
       {{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}},
       true,
       true,
       false,
       true,
       true},
      {"tmux in xterm",
       {{"TERM", "tmux-256color"},
        {"TMUX", "/tmp/tmux-0/default,1,0"},
        {"XTERM_VERSION", "XTerm(379)"}},
       true,
       true,
       false},
      {"VTE", {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, true, true, false},
      {"kitty", {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}}, true, true, true},
      {"tmux", {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, false, true, false},
      {"tmux told of the underline colour",
       {{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}},
       true,
       true,
       false},
      {"GNU screen inside tmux",
       {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"STY", "1.pts-0.host"}},
       false,
       false,
       false,
       false},
      {"tmux in kitty", {{"TERM", "tmux-256color"}, {"KITTY_WINDOW_ID", "1"}}, true, true, false},
      {"GNU screen",
       {{"TERM", "screen.xterm-256color"}, {"STY", "1.pts-0.host"}},
       false,
       false,
       false,
       false},
      {"GNU screen without STY", {{"TERM", "screen"}}, false, false, false, false},
      {"mlterm", {{"TERM", "xterm"}, {"MLTERM", "3.9.3"}}, false, false, false},
      {"rxvt-unicode", {{"TERM", "rxvt-unicode-256color"}}, false, false, false},
      {"the Linux console", {{"TERM", "linux"}}, false, false, false},
  };
  for (const TraitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A name missing from the map gives an empty string, which is how terminalTraits() expects an
    // unset variable. VTE_VERSION is never asked for, so its row passes on TERM alone.
    const TerminalTraits traits = terminalTraits([&](const char* name) {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? std::string() : it->second;
    });
    EXPECT_EQ(traits.underlineColour, c.underlineColour);
    EXPECT_EQ(traits.titleStack, c.titleStack);
    EXPECT_EQ(traits.drawsBoxGlyphs, c.drawsBoxGlyphs);
    EXPECT_EQ(traits.erasesInBackground, c.erasesInBackground);
    EXPECT_EQ(traits.widensUnderline, c.widensUnderline);
  }
}

}  // namespace
