#include "terminal/terminal_traits.h"

#include <string_view>

TerminalTraits terminalTraits(const std::function<std::string(const char*)>& variable) {
  const std::string term = variable("TERM");
  const auto termIs = [&](std::string_view prefix) { return term.starts_with(prefix); };
  const bool tmux = !variable("TMUX").empty() || termIs("tmux");
  const bool screen = !tmux && (!variable("STY").empty() || termIs("screen"));
  const bool mlterm = !variable("MLTERM").empty() || termIs("mlterm");
  const bool rxvt = termIs("rxvt");
  const bool linuxConsole = term == "linux";
  const bool kitty = !variable("KITTY_WINDOW_ID").empty() || termIs("xterm-kitty");
  TerminalTraits traits;
  traits.underlineColour = !(screen || mlterm || rxvt || linuxConsole);
  traits.titleStack = !(screen || mlterm || rxvt || linuxConsole);
  traits.drawsBoxGlyphs = kitty && !tmux && !screen;
  return traits;
}
