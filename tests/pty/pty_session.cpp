/*
 * Runs the tested program on a pseudo-terminal and plays the person and the terminal in front of
 * it. The constructor forks the program with the slave side as its controlling terminal and a pipe
 * as its standard error. What it draws is read from the master in readSome, kept raw in output_
 * and fed as UTF-8 to a libvterm screen, which the row, colour and cursor queries look at. No
 * thread reads in the background: the screen moves on only inside the calls that wait, so a test
 * waits or settles before it looks. waitExit reaps the process, drains what is left and keeps the
 * final modes.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace {

int settermprop(VTermProp prop, VTermValue* value, void* user) {
  // `user` is the address of cursorVisible_, handed over with the callbacks in the constructor;
  // waitForText relies on it to tell a finished frame.
  if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
  return 1;
}

const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, settermprop,
                                         nullptr, nullptr, nullptr, nullptr};

// Code points are cut into groups of six bits, lowest last: U+65A4 takes the three-byte branch and
// becomes E6 96 A4.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The steady clock keeps the deadlines right when the wall clock is set during a test.
long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PtySession::PtySession(const PtyOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  int errorFds[2];
  if (pipe(errorFds) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  for (const std::string& entry : options.environment) {
    const std::string name = entry.substr(0, entry.find('='));
    // An entry replaces the default of the same name, and one without '=' only removes it:
    // "TERM=vt100" changes TERM, "TERM" alone leaves it unset.
    std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    if (entry.find('=') != std::string::npos) env.push_back(entry);
  }
  charset_ = options.charset;
  std::vector<std::string> args = {TRIVEN_BINARY};
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());
  // These arrays point into the strings of args and env, which must not change or grow from here
  // until execve.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader without a terminal can take one as its controlling terminal, so setsid
    // comes before TIOCSCTTY.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(errorFds[1], 2);
    close(master_);
    close(errorFds[0]);
    if (options.ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
    if (options.fileSizeLimit > 0) {
      // A write past the limit fails with EFBIG, as on a full disk.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // _exit leaves without running the exit handlers or flushing the stdio buffers copied from the
    // test process. The codes 126 and 127 reach the test through waitExit.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // With the parent's copy of the write end closed, the pipe can end when the program does.
  // Non-blocking reads let errorOutput return while the program still runs.
  close(errorFds[1]);
  errorPipe_ = errorFds[0];
  fcntl(errorPipe_, F_SETFL, O_NONBLOCK);

  vt_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, &cursorVisible_);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // A process already reaped is left alone, as its number may belong to another by now; one still
  // running is killed and waited for, so that no zombie stays.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (errorPipe_ >= 0) close(errorPipe_);
  if (vt_) vterm_free(vt_);
}

// The program's bytes in the terminal's character set as UTF-8, for libvterm;
// a character cut off at the end waits in `rest`.
static std::string toUtf8(std::string& rest, std::string_view bytes, Charset charset) {
  std::string in = rest + std::string(bytes);
  rest.clear();
  if (charset == Charset::Utf8) {
    // libvterm takes a character cut between two writes for invalid bytes:
    // an incomplete last character waits for the next read.
    std::size_t lead = in.size();
    // Steps back over the trailing continuation bytes to the lead byte. Input ending in E6 96
    // stops at E6, which announces three bytes where only two are there, so both go to `rest`.
    while (lead > 0 && in.size() - lead < 4 &&
           (static_cast<unsigned char>(in[lead - 1]) & 0xC0) == 0x80)
      --lead;
    if (lead > 0) {
      const auto b = static_cast<unsigned char>(in[lead - 1]);
      const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (in.size() - (lead - 1) < length) {
        rest = in.substr(lead - 1);
        in.resize(lead - 1);
      }
    }
    return in;
  }
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    // At least one byte is taken each time, so the loop moves on even where typedLength gives 0.
    const std::size_t len = b < 0x80 ? 1 : std::max<std::size_t>(typedLength(b, charset), 1);
    if (i + len > in.size()) {
      rest = in.substr(i);
      break;
    }
    if (len == 1 && b < 0x80) {
      out += static_cast<char>(b);
    } else {
      const std::string utf8 = typedAsUtf8(std::string_view(in).substr(i, len), charset);
      out += utf8.empty() ? "\uFFFD" : utf8;
    }
    i += len;
  }
  return out;
}

bool PtySession::readSome(int timeoutMs) {
  if (master_ < 0 || !reading_) {
    // With nothing to read, a short sleep keeps the callers' loops from spinning; the cap of 20 ms
    // lets them look at their condition again soon.
    if (timeoutMs > 0) usleep(static_cast<useconds_t>(std::min(timeoutMs, 20)) * 1000);
    return false;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[8192];
  ssize_t n = read(master_, buffer, sizeof buffer);
  // Once the last descriptor of the slave side is closed and the data is used up, the read fails,
  // which ends the drain in waitExit.
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  lastOutputMs_ = nowMs();
  const std::string utf8 =
      toUtf8(undecoded_, std::string_view(buffer, static_cast<std::size_t>(n)), charset_);
  vterm_input_write(vt_, utf8.data(), utf8.size());
  return true;
}

// Written to the slave side, the bytes reach the master like the program's own output, and so land
// in output_ and on the screen at a later read.
void PtySession::writeOver(std::string_view bytes) {
  [[maybe_unused]] ssize_t n = write(slave_, bytes.data(), bytes.size());
}

void PtySession::type(std::string_view bytes) {
  if (master_ < 0) return;
  [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
}

bool PtySession::waitFor(const std::function<bool()>& done, int timeoutMs) {
  const long long end = nowMs() + timeoutMs;
  for (;;) {
    // The condition is tested before the deadline, so it gets one look even with a timeout of 0.
    // Slices of at most 50 ms let conditions that depend on time, such as the quiet in
    // waitForText, come true without new output.
    if (done()) return true;
    const long long left = end - nowMs();
    if (left <= 0) return false;
    readSome(static_cast<int>(std::min<long long>(left, 50)));
  }
}

bool PtySession::waitForText(int r, std::string_view utf8, int timeoutMs) {
  // A frame ends by showing the cursor, or (in the correction editor) by
  // leaving it hidden and going quiet: wait for the whole frame.
  constexpr long long kQuietMs = 80;
  return waitFor(
      [&] {
        return row(r).find(utf8) != std::string::npos &&
               (cursorVisible_ || nowMs() - lastOutputMs_ >= kQuietMs);
      },
      timeoutMs);
}

void PtySession::settle(int ms) {
  const long long end = nowMs() + ms;
  while (nowMs() < end) readSome(static_cast<int>(end - nowMs()));
}

VTermScreenCell PtySession::cell(int r, int c) const {
  VTermScreenCell cell{};
  // Rows and columns count from 1 here and from 0 in libvterm.
  vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
  return cell;
}

std::string PtySession::row(int r) const {
  int rows = 0, columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  std::string text;
  for (int c = 1; c <= columns; ++c) {
    VTermScreenCell cl = cell(r, c);
    if (cl.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cl.chars[i]; ++i) appendUtf8(text, cl.chars[i]);
    // A wide character fills two cells, and the second is skipped. Positions in the returned text
    // are therefore bytes, not screen columns.
    if (cl.width == 2) ++c;
  }
  return text;
}

namespace {
// Gives the palette index, -1 for the default colour and -2 for a direct RGB colour. The default
// is asked first, because a default colour also carries an indexed or RGB value.
int paletteIndex(VTermScreen* screen, const VTermColor& colour, bool foreground) {
  (void)screen;
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;
}
}  // namespace

namespace {
std::optional<CellRgb> rgbOf(const VTermColor& colour) {
  if (!VTERM_COLOR_IS_RGB(&colour) || VTERM_COLOR_IS_DEFAULT_FG(&colour) ||
      VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return std::nullopt;
  return CellRgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}
}  // namespace

std::optional<CellRgb> PtySession::foregroundRgb(int r, int c) const {
  return rgbOf(cell(r, c).fg);
}
std::optional<CellRgb> PtySession::backgroundRgb(int r, int c) const {
  return rgbOf(cell(r, c).bg);
}

int PtySession::foreground(int r, int c) const {
  VTermScreenCell cl = cell(r, c);
  return paletteIndex(screen_, cl.fg, true);
}

int PtySession::background(int r, int c) const {
  VTermScreenCell cl = cell(r, c);
  return paletteIndex(screen_, cl.bg, false);
}

int PtySession::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int PtySession::cursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

void PtySession::resize(int rows, int columns) {
  // Output drawn for the old size is taken in first. The emulator is then resized before the
  // ioctl, whose SIGWINCH makes a program that handles it redraw, so that the redraw meets the new
  // grid.
  settle(50);
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::signal(int sig) { kill(pid_, sig); }

// Closing the master hangs up the terminal, and the kernel sends SIGHUP to the session leader. The
// -1 then turns type and readSome into no-ops and spares the destructor a second close.
void PtySession::hangUp() {
  settle(50);
  close(master_);
  master_ = -1;
}

// Returns the exit code, or 128 plus the signal's number (SIGKILL, 9, gives 137), or -1 on timeout
// with the program left running. Later calls return the same status.
int PtySession::waitExit(int timeoutMs) {
  const long long end = nowMs() + timeoutMs;
  while (!exited_) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (nowMs() > end) return -1;
    // Reading goes on during the wait, as a program blocked on a full terminal buffer would never
    // end.
    if (!readSome(20)) usleep(5000);
  }
  // What the program wrote before it ended may still be on its way through
  // the pseudo-terminal (the kernel passes it on later, the more so on a busy
  // machine). Ours is now the last descriptor of the program's side: with it
  // closed (its modes kept), the master gives what is left and then ends.
  if (slave_ >= 0) {
    tcgetattr(slave_, &finalModes_);
    close(slave_);
    slave_ = -1;
  }
  const long long drainEnd = nowMs() + 10000;
  // Stops at the first read that fails or stays silent for a second; the outer limit holds if
  // something keeps writing.
  while (nowMs() < drainEnd && readSome(1000)) {
  }
  return status_;
}

termios PtySession::modes() const {
  if (slave_ < 0) return finalModes_;
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

// Collects into errors_, so each call returns everything said so far, not only what is new.
std::string PtySession::errorOutput() {
  char buffer[4096];
  ssize_t n;
  while ((n = read(errorPipe_, buffer, sizeof buffer)) > 0)
    errors_.append(buffer, static_cast<std::size_t>(n));
  return errors_;
}

// Compared field by field, since the structure may hold padding and the line speeds are not part
// of the question.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
