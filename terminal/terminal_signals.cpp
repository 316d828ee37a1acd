#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "machine/system_mapping.h"

namespace terminal_signals {
namespace {

volatile std::sig_atomic_t gInterrupt = 0;
volatile std::sig_atomic_t gTerminate = 0;
volatile std::sig_atomic_t gHangUp = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gResumed = 0;
volatile std::sig_atomic_t gResized = 0;
// Raised by every handler before it writes to the pipe, so that a look for
// signals costs no read of the pipe when none came.
volatile std::sig_atomic_t gAny = 0;
int gWakeRead = -1;
int gWakeWrite = -1;

// For the crash handler: everything prepared, nothing computed there.
volatile std::sig_atomic_t gEmergencyArmed = 0;
// Read by the crash handler only while gEmergencyArmed is set.
int gEmergencyFd = -1;
termios gEmergencyModes{};
const char* gEmergencyBytes = "";
std::size_t gEmergencyLength = 0;

constexpr int kFlagSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
// A write past the file size limit fails with EFBIG instead of killing the
// process, so that the log's error is reported and the terminal handed back.
constexpr int kIgnoredSignals[] = {SIGXFSZ};
// One slot per signal, in the order of the three lists: SIGINT has slot 0, SIGSEGV slot 6, SIGXFSZ
// slot 11. install() and uninstall() must walk the lists in the same order.
struct sigaction gPrevious[sizeof kFlagSignals / sizeof kFlagSignals[0] +
                           sizeof kCrashSignals / sizeof kCrashSignals[0] +
                           sizeof kIgnoredSignals / sizeof kIgnoredSignals[0]];
bool gInstalled = false;

void onFlagSignal(int sig) {
  const int savedErrno = errno;
  switch (sig) {
    case SIGINT:
      gInterrupt = 1;
      break;
    case SIGTERM:
      gTerminate = 1;
      break;
    case SIGHUP:
      gHangUp = 1;
      break;
    case SIGTSTP:
      gSuspend = 1;
      break;
    case SIGCONT:
      gResumed = 1;
      break;
    case SIGWINCH:
      gResized = 1;
      break;
    default:
      break;
  }
  gAny = 1;
  if (gWakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(gWakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

void onCrashSignal(int sig, siginfo_t* info, void*) {
  // A store into a mapped file cut short under the program (the journal):
  // the mapping's owner learns of it, and the run goes on.
  if (sig == SIGBUS && info != nullptr && recoverMappedFault(info->si_addr)) return;
  // The default action from now on: taken when the handler returns.
  struct sigaction byDefault;
  std::memset(&byDefault, 0, sizeof byDefault);
  byDefault.sa_handler = SIG_DFL;
  sigaction(sig, &byDefault, nullptr);
  if (gEmergencyArmed) {
    gEmergencyArmed = 0;
    [[maybe_unused]] ssize_t n = write(gEmergencyFd, gEmergencyBytes, gEmergencyLength);
    tcsetattr(gEmergencyFd, TCSANOW, &gEmergencyModes);
  }
  // The signal, blocked while the handler runs, takes its default action as
  // soon as it returns.
  raise(sig);
}

void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

int install() {
  if (gInstalled) return gWakeRead;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  setNonBlocking(fds[0]);
  setNonBlocking(fds[1]);
  gWakeRead = fds[0];
  gWakeWrite = fds[1];

  std::size_t slot = 0;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = onFlagSignal;
  action.sa_flags = SA_RESTART;
  for (int sig : kFlagSignals) {
    struct sigaction& previous = gPrevious[slot++];
    sigaction(sig, nullptr, &previous);
    // Started with hang-ups ignored (nohup): they stay ignored, and a
    // terminal that goes away shows only as failing reads and writes.
    if (sig == SIGHUP && previous.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  action.sa_sigaction = onCrashSignal;
  action.sa_flags = SA_SIGINFO;
  for (int sig : kCrashSignals) sigaction(sig, &action, &gPrevious[slot++]);
  action.sa_handler = SIG_IGN;
  action.sa_flags = 0;
  for (int sig : kIgnoredSignals) sigaction(sig, &action, &gPrevious[slot++]);
  gInstalled = true;
  return gWakeRead;
}

void uninstall() {
  if (!gInstalled) return;
  std::size_t slot = 0;
  for (int sig : kFlagSignals) sigaction(sig, &gPrevious[slot++], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &gPrevious[slot++], nullptr);
  for (int sig : kIgnoredSignals) sigaction(sig, &gPrevious[slot++], nullptr);
  gInstalled = false;
}

Pending take() {
  Pending p;
  if (gAny == 0) return p;
  // Lowered before the pipe is drained: a signal that comes meanwhile
  // raises it again and leaves its byte, which wakes the next wait.
  gAny = 0;
  char drain[64];
  while (gWakeRead >= 0 && read(gWakeRead, drain, sizeof drain) > 0) {
  }
  auto takeFlag = [](volatile std::sig_atomic_t& flag) {
    const bool set = flag != 0;
    flag = 0;
    return set;
  };
  p.interrupt = takeFlag(gInterrupt);
  p.terminate = takeFlag(gTerminate);
  p.hangUp = takeFlag(gHangUp);
  p.suspend = takeFlag(gSuspend);
  p.resumed = takeFlag(gResumed);
  p.resized = takeFlag(gResized);
  return p;
}

// Keeps the pointer, not a copy: `bytes` must stay valid and unchanged while armed. The length is
// taken here, so the handler need not compute it.
void armEmergencyRestore(int fd, const termios& modes, const char* bytes) {
  gEmergencyArmed = 0;
  gEmergencyFd = fd;
  gEmergencyModes = modes;
  gEmergencyBytes = bytes;
  gEmergencyLength = std::strlen(bytes);
  gEmergencyArmed = 1;
}

void disarmEmergencyRestore() { gEmergencyArmed = 0; }

void stopSelf() {
  struct sigaction action;
  struct sigaction ours;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  // With onFlagSignal still in place, the raise would only set gSuspend and the process would run
  // on.
  sigaction(SIGTSTP, &action, &ours);
  raise(SIGTSTP);
  // Continued.
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace terminal_signals
