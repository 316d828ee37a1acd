// The signals the terminal front-end reacts to. The handlers only set flags
// and wake the key wait through a pipe; the front-end acts on them. Crash
// signals restore the terminal from prepared bytes, then take their default
// action.
#pragma once

#include <termios.h>

namespace terminal_signals {

struct Pending {
  bool interrupt = false;  // SIGINT
  bool terminate = false;  // SIGTERM
  bool hangUp = false;     // SIGHUP
  bool suspend = false;    // SIGTSTP
  bool resumed = false;    // SIGCONT
  bool resized = false;    // SIGWINCH
  bool any() const { return interrupt || terminate || hangUp || suspend || resumed || resized; }
};

// Installs the handlers (SIGHUP's only when it is not ignored, as under
// nohup); returns the descriptor that becomes readable when a
// signal arrives, or -1 when the pipe cannot be made.
int install();
// Puts the earlier handlers back.
void uninstall();

// The flags raised since the last call, cleared.
Pending take();

// What a crash handler does to hand the terminal back: write the bytes to
// `fd` and set the modes. Disarmed, it does nothing.
void armEmergencyRestore(int fd, const termios& modes, const char* bytes);
void disarmEmergencyRestore();

// Stops the process as SIGTSTP would, returning once it is continued.
void stopSelf();

}  // namespace terminal_signals
