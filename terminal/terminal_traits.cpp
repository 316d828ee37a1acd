#include "terminal/terminal_traits.h"

#include <string_view>

TerminalTraits terminalTraits(const std::function<std::string(const char*)>& variable) {
  const std::string term = variable("TERM");
  const auto termIs = [&](std::string_view prefix) { return term.starts_with(prefix); };
  // GNU screen and tmux both run as TERM=screen by default. Under either
  // the underline colour is lost or misread (tmux passes it on only when
  // told the outer terminal takes it, and then runs as tmux-256color). A
  // screen anywhere (STY, also inherited by a tmux inside it) cannot put a
  // title back.
  const bool screenLike = termIs("screen");
  const bool inScreen = !variable("STY").empty() || (screenLike && variable("TMUX").empty());
  const bool multiplexed = screenLike || termIs("tmux") || !variable("TMUX").empty();
  const bool mlterm = !variable("MLTERM").empty() || termIs("mlterm");
  const bool rxvt = termIs("rxvt");
  const bool linuxConsole = term == "linux";
  const bool kitty = !variable("KITTY_WINDOW_ID").empty() || termIs("xterm-kitty");
  TerminalTraits traits;
  traits.underlineColour = !(screenLike || mlterm || rxvt || linuxConsole);
  traits.titleStack = !(inScreen || mlterm || rxvt || linuxConsole);
  traits.drawsBoxGlyphs = kitty && !multiplexed && !inScreen;
  traits.erasesInBackground = !inScreen;
  // xterm names itself in XTERM_VERSION (TERM alone is claimed by many).
  // Under a multiplexer the lines are the multiplexer's to draw.
  traits.widensUnderline = !variable("XTERM_VERSION").empty() && !multiplexed && !inScreen;
  return traits;
}
