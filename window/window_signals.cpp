#include "window/window_signals.h"

#include <pthread.h>

#include <csignal>
#include <thread>

namespace window_signals {
namespace {

Uint32 gEventType = 0;
sigset_t gPreviousMask;
// Never destroyed while it runs: an exit() from a library (Xlib's, on an
// error it does not expect) must not find a joinable thread to terminate on.
std::thread* gThread = nullptr;
// The thread's own way out: this signal, sent to it alone.
constexpr int kStopSignal = SIGUSR2;

sigset_t takenSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, kStopSignal);
  return set;
}

void takeSignals() {
  const sigset_t set = takenSignals();
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    if (sig == kStopSignal) return;
    SDL_Event event{};
    event.type = gEventType;
    event.user.code = sig;
    SDL_PushEvent(&event);
  }
}

}  // namespace

bool start() {
  if (gEventType != 0) return true;
  const Uint32 type = SDL_RegisterEvents(1);
  if (type == static_cast<Uint32>(-1)) return false;
  const sigset_t set = takenSignals();
  if (pthread_sigmask(SIG_BLOCK, &set, &gPreviousMask) != 0) return false;
  gEventType = type;
  try {
    gThread = new std::thread(takeSignals);
  } catch (...) {
    gEventType = 0;
    pthread_sigmask(SIG_SETMASK, &gPreviousMask, nullptr);
    return false;
  }
  return true;
}

void stop() {
  if (gEventType == 0) return;
  pthread_kill(gThread->native_handle(), kStopSignal);
  gThread->join();
  delete gThread;
  gThread = nullptr;
  gEventType = 0;
  // A signal that came in meanwhile is still pending: it takes its usual
  // effect once unblocked, as it would have without the window.
  pthread_sigmask(SIG_SETMASK, &gPreviousMask, nullptr);
}

Uint32 eventType() { return gEventType; }

}  // namespace window_signals
