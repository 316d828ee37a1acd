#include "window/x_connection.h"

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#ifdef TRIVEN_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace x_connection {
namespace {

std::atomic<bool> gLost{false};

}  // namespace

bool lost() { return gLost.load(); }

#ifndef TRIVEN_WINDOW_X11

void watch(SDL_Window*) {}
void stop() {}

#else

namespace {

Display* gDisplay = nullptr;
Window gWindow = 0;
XErrorHandler gPreviousError = nullptr;
XIOErrorHandler gPreviousIoError = nullptr;
std::atomic<bool> gClosing{false};

void loseConnection() { gLost.store(true); }

// The connection is gone: Xlib would exit once this returns, and SDL would
// spin on the closed connection in its event wait if it did not. The run's
// keys are in its journal already, so the process ends here as a hang-up
// ends it (the journal kept), without going back into SDL or Xlib.
int onIoError(Display*) {
  loseConnection();
  std::signal(SIGHUP, SIG_DFL);
  sigset_t hangUp;
  sigemptyset(&hangUp);
  sigaddset(&hangUp, SIGHUP);
  pthread_sigmask(SIG_UNBLOCK, &hangUp, nullptr);
  std::raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

int onError(Display* display, XErrorEvent* error) {
  // The window destroyed under the program: every request on it fails. Once
  // the program closes it itself, a request SDL still had under way for it
  // (the wake-up it sends from another thread) fails the same way, harmlessly.
  if (error->resourceid == gWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    if (!gClosing.load()) loseConnection();
    return 0;
  }
  return gPreviousError != nullptr ? gPreviousError(display, error) : 0;
}

}  // namespace

void watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  gDisplay = info.info.x11.display;
  gWindow = info.info.x11.window;
  // Still ours from a window closed before (see stop()).
  if (const XErrorHandler previous = XSetErrorHandler(onError); previous != onError)
    gPreviousError = previous;
  gClosing.store(false);
  gPreviousIoError = XSetIOErrorHandler(onIoError);
}

void stop() {
  if (gDisplay == nullptr) return;
  // A destroyed window keeps these handlers to the end: requests on it
  // still fail.
  if (gLost.load()) return;
  // The error handler stays while SDL closes the window and its displays
  // (SDL puts its own back as it quits): Xlib's would end the process on an
  // error about the window being closed.
  gClosing.store(true);
  XSetIOErrorHandler(gPreviousIoError);
  gDisplay = nullptr;
}

#endif

}  // namespace x_connection
