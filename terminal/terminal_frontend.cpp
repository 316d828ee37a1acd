#include "terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <optional>

#include "machine/sjis.h"
#include "terminal/terminal_signals.h"

namespace {

// How long a write may wait for a terminal that has been hung up on.
constexpr int kHungUpWriteWaitMs = 500;

}  // namespace

TerminalFrontend::TerminalFrontend(int inputFd, int outputFd, TerminalOptions options)
    : in_(inputFd),
      out_(outputFd),
      options_(options),
      renderer_(options.colours, options.charset, options.traits),
      decoder_(options.charset) {}

TerminalFrontend::~TerminalFrontend() { restore(); }

KeyDecoder::Millis TerminalFrontend::nowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TerminalFrontend::enterRawMode() {
  termios raw = saved_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  // Ctrl+C and Ctrl+\ arrive as bytes, in order with the other keys; Ctrl+Z
  // still stops the program through SIGTSTP.
  raw.c_lflag |= ISIG;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return tcsetattr(in_, TCSAFLUSH, &raw) == 0;
}

bool TerminalFrontend::start() {
  if (started_) return true;
  if (tcgetattr(in_, &saved_) != 0) return false;
  wakeFd_ = terminal_signals::install();
  terminal_signals::armEmergencyRestore(out_, saved_, Renderer::kEmergencyRestore);
  started_ = true;
  if (!enterRawMode()) {
    const int error = errno;
    restore();
    errno = error;
    return false;
  }
  if (options_.environment) askTerminal();
  checkSize();
  return true;
}

void TerminalFrontend::askTerminal() {
  // Only a terminal answers; a pipe or a file is not kept waiting.
  if (isatty(in_) == 1 && isatty(out_) == 1) {
    // The ambiguous character is printed in UTF-8 alone; in the other
    // character sets the grid's edge glyphs are plain bars anyway.
    const bool askWidth = options_.charset == Charset::Utf8;
    write(TerminalProbe::questions(askWidth));
    probe_ = TerminalProbe(nowMillis(), askWidth);
    answersDue_ = true;
    for (KeyDecoder::Millis now = nowMillis(); !hungUp_ && !probe_.finished(now);
         now = nowMillis()) {
      pollfd p{in_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(probe_.left(now))) > 0) readInput();
    }
  }
  useAnswers();
}

void TerminalFrontend::useAnswers() {
  // Answers that come after the wait (a slow terminal, a long way over
  // ssh) are taken when they come: the screen is drawn again for them.
  if (probe_.answers().primary) answersDue_ = false;
  options_.traits = terminalTraits(probe_.answers(), options_.environment);
  if (options_.traits.directColour && options_.colours == ColourMode::Standard)
    options_.colours = ColourMode::Direct;
  renderer_ = Renderer(options_.colours, options_.charset, options_.traits);
  image_.invalidate();
  drawn_.forget();
}

void TerminalFrontend::restore() {
  if (!started_ || restored_) return;
  restored_ = true;
  restoreTitle();
  terminal_signals::disarmEmergencyRestore();
  if (!hungUp_) write(handBackBytes());
  // Keys typed while the program leaves were meant for it, not for the
  // shell: discarded with the modes put back (a signal may interrupt the
  // wait for the output to drain).
  while (tcsetattr(in_, TCSAFLUSH, &saved_) != 0 && errno == EINTR) {
  }
  terminal_signals::uninstall();
}

std::string TerminalFrontend::handBackBytes() const {
  if (tooSmall_ || !renderer_.drawn()) return renderer_.restoreBytes();
  // The text stays readable where the shell goes on: the screen drawn once
  // more in the terminal's own colours, without backgrounds and grid.
  Renderer plain(ColourMode::None, options_.charset);
  const TermImage image = withoutColours(renderer_.shown());
  std::string out = plain.frame(image, 1, 1);
  return out + plain.restoreBytes();
}

void TerminalFrontend::write(std::string_view bytes) {
  while (!hungUp_ && !bytes.empty()) {
    if (hangUpSignalled_) {
      // Hung up on: the terminal may be gone without saying so yet.
      pollfd p{out_, POLLOUT, 0};
      if (::poll(&p, 1, kHungUpWriteWaitMs) <= 0 || (p.revents & (POLLERR | POLLHUP))) {
        hungUp_ = true;
        break;
      }
    }
    ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{out_, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else {
      // The terminal is gone: nothing is written to it again.
      hungUp_ = true;
      terminal_signals::disarmEmergencyRestore();
    }
  }
}

void TerminalFrontend::checkSize() {
  winsize size{};
  if (ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  }
  tooSmall_ = columns_ < kNeededColumns || rows_ < kNeededRows;
  renderer_.invalidate();
  image_.invalidate();
  drawn_.forget();
  if (!tooSmall_) return;
  write(tooSmallNotice());
}

std::string TerminalFrontend::tooSmallNotice() const {
  const std::string needed = std::to_string(kNeededColumns) + "x" + std::to_string(kNeededRows);
  const std::string now = std::to_string(columns_) + "x" + std::to_string(rows_);
  // Four lines of at most 40 cells, Japanese then English (Shift-JIS).
  const std::string lines[] = {
      SJ("端末が小さすぎます。"),
      needed + SJ(" 以上が必要です（今は ") + now + SJ("）。"),
      "Terminal too small:",
      "needs " + needed + " or more (now " + now + ").",
  };
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  const int rows = std::min(rows_, static_cast<int>(std::size(lines)));
  for (int r = 1; r <= rows; ++r) {
    // Cut to the width, never inside a double-byte character.
    const std::string& line = lines[r - 1];
    std::size_t end = 0;
    while (end < line.size()) {
      const std::size_t width = sjis::isLeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
      if (static_cast<int>(end + width) > columns_ - 1) break;
      end += width;
    }
    out += "\x1b[" + std::to_string(r) + "H";
    appendShiftJis(out, std::string_view(line).substr(0, end), options_.charset);
  }
  return out;
}

void TerminalFrontend::suspend() {
  restoreTitle();
  write(renderer_.restoreBytes());
  tcsetattr(in_, TCSADRAIN, &saved_);
  terminal_signals::stopSelf();
  // Continued: the terminal may have been used meanwhile, so draw it all.
  enterRawMode();
  checkSize();
}

void TerminalFrontend::handleSignals() {
  terminal_signals::Pending p = terminal_signals::take();
  if (!p.any()) return;
  if (p.hangUp) hangUpSignalled_ = true;
  if (p.terminate) core_.askEnd();
  if (p.interrupt) core_.breakOff();
  if (p.suspend && !hungUp_) suspend();
  if ((p.resumed || p.resized) && !hungUp_) {
    if (p.resumed) enterRawMode();
    checkSize();
  }
}

void TerminalFrontend::render(const TextScreen& screen, const GraphicPlane& plane) {
  if (hungUp_ || hangUpSignalled_ || tooSmall_) return;
  // One bell for each beep, but a flood of refused keys (a long paste)
  // rings only as often as the limiter lets it.
  const bool bell = core_.takeBell(nowMillis());
  // Nothing new to show: no frame to compute, only the bell.
  if (!drawn_.take(screen, plane).any()) {
    if (bell) write("\a");
    return;
  }
  const int rows = rows_ > kNeededRows ? kScreenRows : kNeededRows;
  image_.update(
      screen, plane,
      ImageOptions{rows, options_.colours == ColourMode::None, options_.traits.drawsBoxGlyphs});
  write(renderer_.frame(image_, screen.cursorRow(), screen.cursorColumn(), bell,
                        screen.cursorShown()));
}

void TerminalFrontend::show(const TextScreen& screen, const GraphicPlane& plane) {
  if (!started_ || restored_) return;
  render(screen, plane);
}

void TerminalFrontend::pullKeys() {
  // The terminal gone (or SIGHUP): the hang-up goes ahead of every key.
  if (hungUp_ || hangUpSignalled_) core_.hangUp();
  // Keys typed before the terminal grew too small wait till it is big again.
  core_.holdKeys(tooSmall_);
  if (tooSmall_) return;
  const KeyDecoder::Millis now = nowMillis();
  releaseHeldKeys(now);
  while (std::optional<ReadKey> key = decoder_.next(now)) core_.push(*key);
}

void TerminalFrontend::takeOwnKeys(const TextScreen& screen, const GraphicPlane& plane) {
  if (core_.note().due(nowMillis())) restoreTitle();
  pullKeys();
  while (const std::optional<KeyUse> use = core_.takeOwnKey()) {
    if (*use == KeyUse::Redraw) {
      // Something else may have written over the screen.
      renderer_.invalidate();
      drawn_.forget();
    } else if (options_.screenshot) {
      showTitle(options_.screenshot(screen, plane));
    }
  }
}

void TerminalFrontend::showTitle(std::string_view text, bool heldItsTime) {
  // A title that could not be put back would stay: none at all then.
  if (!options_.traits.titleStack) return;
  // Printable ASCII only: nothing in the title can be taken as a control.
  std::string title;
  for (char c : text.substr(0, 200)) title += (c >= 0x20 && c < 0x7F) ? c : '?';
  // CSI 22;0 t keeps the title the terminal has, CSI 23;0 t brings it back.
  if (!core_.note().up()) write("\x1b[22;0t");
  write("\x1b]2;" + title + "\x1b\\");
  core_.note().shown(nowMillis(), heldItsTime);
}

void TerminalFrontend::restoreTitle() {
  if (!core_.note().up()) return;
  core_.note().down();
  write("\x1b[23;0t");
}

bool TerminalFrontend::keyReady() {
  pullKeys();
  return core_.keyReady();
}

KeyOrWayOut TerminalFrontend::takeKey() {
  KeyOrWayOut key = core_.takeKey();
  // A break throws away the bytes of a key not yet whole too.
  if (core_.flushed()) decoder_.clear();
  // The note goes with the key that follows it.
  if (!key.isWayOut() && core_.note().due(nowMillis())) restoreTitle();
  return key;
}

void TerminalFrontend::readInput() {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n > 0) {
      const std::string_view bytes(buffer, static_cast<std::size_t>(n));
      if (!tooSmall_) {
        feedKeys(bytes, nowMillis());
      } else if (bytes.find('\x03') != std::string_view::npos) {
        // Typed blind while the notice shows: only the break key counts.
        core_.breakOff();
      }
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    // End of input or EIO: the terminal has hung up.
    hungUp_ = true;
    terminal_signals::disarmEmergencyRestore();
    return;
  }
}

void TerminalFrontend::releaseHeldKeys(KeyDecoder::Millis now) {
  const KeyDecoder::Millis typedAt = probe_.heldSince();
  const std::string keys = probe_.expire(now);
  if (!keys.empty()) decoder_.feed(keys, typedAt);
}

void TerminalFrontend::feedKeys(std::string_view bytes, KeyDecoder::Millis now) {
  releaseHeldKeys(now);
  decoder_.feed(probe_.feed(bytes, now), now);
  if (answersDue_ && started_ && probe_.finished(now) && probe_.answers().primary) useAnswers();
}

void TerminalFrontend::waitForInput(bool block) {
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {in_, POLLIN, 0}};
  int timeout = block ? -1 : 0;
  if (block && !tooSmall_) {
    for (const auto deadline : {decoder_.deadline(), probe_.deadline()}) {
      if (!deadline) continue;
      const auto left = *deadline - nowMillis();
      const int untilThen = left > 0 ? static_cast<int>(left) : 0;
      if (timeout < 0 || untilThen < timeout) timeout = untilThen;
    }
  }
  if (const auto noteEnds = core_.deadline(); block && noteEnds) {
    const auto left = *noteEnds - nowMillis();
    const int untilTitle = left > 0 ? static_cast<int>(left) : 0;
    if (timeout < 0 || untilTitle < timeout) timeout = untilTitle;
  }
  int ready = ::poll(fds, 2, timeout);
  if (ready <= 0) return;
  if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
}

KeyOrWayOut TerminalFrontend::nextKey(const TextScreen& screen, const GraphicPlane& plane,
                                      KeyWait wait) {
  if (!options_.startNote.empty() && !hungUp_) {
    showTitle(options_.startNote, heldNote_);
    heldNote_ = false;
    options_.startNote.clear();
  }
  for (bool looked = false;; looked = true) {
    handleSignals();
    takeOwnKeys(screen, plane);
    render(screen, plane);
    if (keyReady()) return takeKey();
    if (wait == KeyWait::Poll && looked) return {};
    waitForInput(wait == KeyWait::Block);
  }
}

void TerminalFrontend::awaitKey(const TextScreen& screen, const GraphicPlane& plane) {
  for (;;) {
    handleSignals();
    takeOwnKeys(screen, plane);
    render(screen, plane);
    if (keyReady()) return;
    waitForInput(true);
  }
}
