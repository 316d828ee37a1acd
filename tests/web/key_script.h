// Key scripts: what the browser tests type into the web page, and what the
// native runs of the same keys take, so that both can be compared. One step
// a line:
//
//   type TEXT       each character of TEXT a key (everything after "type ")
//   line TEXT       the characters, then RETURN
//   ime TEXT        TEXT committed by an input method at once
//   key NAME        RETURN, ESC, BS, BREAK (Ctrl+C), ERASELINE (Ctrl+U),
//                   ERASEWORD (Ctrl+W) or OTHER (a cursor key)
//   restart         the button that starts again after an end or a break
//   reload          the page loaded again (natively: a new start)
//   reopen          the tab closed and the page opened in a new one
//   resume          the tab closed, the page opened in a new one and
//                   「続きから / Resume」 pressed (natively: the run goes on)
//   picture NAME    here the screen, the beeps and the logs are compared
//   log NAME TEXT   before the first start, the log NAME already holds TEXT
//                   (\xNN for any byte); only before the first key
//
// Blank lines and lines starting with '#' are comments.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "machine/key.h"

struct ScriptStep {
  enum class Kind { Keystroke, NewStart, Picture, ExistingLog };
  Kind kind = Kind::Keystroke;
  KeyOrWayOut key;    // Kind::Keystroke
  std::string name;   // Kind::Picture, Kind::ExistingLog
  std::string bytes;  // Kind::ExistingLog
};

// The steps of a script; throws std::runtime_error naming a line it does
// not understand.
std::vector<ScriptStep> parseKeyScript(std::istream& in);
