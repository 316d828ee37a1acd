#include "fuzz/terminal_input_case.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "fuzz/known_keys.h"
#include "machine/graphic_plane.h"
#include "machine/text_screen.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_frontend.h"

namespace {

bool isKnownKey(const KeyOrWayOut& k) {
  return ::isKnownKey(k,
                      {keys::kReturn, keys::kEscape, keys::kBackspace, keys::kDelete, keys::kOther,
                       keys::kUnconvertible, WayOut::Break, keys::kEraseLine, keys::kEraseWord});
}

// The keys the decoder makes of the bytes at once and after the time-out,
// without those the front-end takes (F12, counted, and Ctrl+L).
std::vector<KeyOrWayOut> decoded(const std::string& bytes, Charset charset, int& screenshots) {
  KeyDecoder d(charset);
  d.feed(bytes, 0);
  std::vector<KeyOrWayOut> out;
  screenshots = 0;
  for (KeyDecoder::Millis at : {KeyDecoder::Millis{0}, 10 * KeyDecoder::kEscapeTimeout}) {
    while (auto k = d.next(at)) {
      const KeyMeaning m = meaningOf(*k);
      if (m.use == KeyUse::Screenshot)
        ++screenshots;
      else if (m.use == KeyUse::Program)
        out.push_back(m.key);
    }
  }
  return out;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string runTerminalInputCase(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const auto charset = static_cast<Charset>(data[0] % 3);
  // Ctrl+Z is the terminal's own: it stops the program (SIGTSTP, which the
  // front-end's tests cover) and the terminal throws away what was typed
  // before it. It is left out.
  std::string bytes;
  for (std::size_t i = 1; i < size && bytes.size() < 1024; ++i)
    if (data[i] != 0x1A) bytes += static_cast<char>(data[i]);
  Fd master, slave, output;
  if (::openpty(&master.fd, &slave.fd, nullptr, nullptr, nullptr) != 0) return "no pty";
  output.fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int screenshots = 0;
  TerminalOptions options;
  options.charset = charset;
  options.screenshot = [&](const TextScreen&, const GraphicPlane&) {
    ++screenshots;
    return std::string("triven: screenshot taken");
  };
  TerminalFrontend frontend(slave.fd, output.fd, options);
  if (!frontend.start()) return "the front-end did not start on a pty";
  if (!bytes.empty() &&
      ::write(master.fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return "the typed bytes not written";

  // Every key, those held back until the time-out included: the typed
  // bytes reach the pseudo-terminal's slave side a little later, so the
  // front-end is asked until the keys are all there or five seconds pass.
  int wantScreenshots = 0;
  const std::vector<KeyOrWayOut> want = decoded(bytes, charset, wantScreenshots);
  TextScreen screen;
  GraphicPlane plane;
  std::vector<KeyOrWayOut> got;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((got.size() < want.size() || screenshots < wantScreenshots) &&
         std::chrono::steady_clock::now() < until) {
    KeyOrWayOut k = frontend.nextKey(screen, plane, KeyWait::Poll);
    if (k.empty()) {
      ::usleep(1000);
      continue;
    }
    if (k == WayOut::HangUp) return "a hang-up while the terminal is there";
    if (!isKnownKey(k)) return "an unknown key";
    got.push_back(std::move(k));
  }
  if (got != want) return "other keys than the decoder's";
  if (screenshots != wantScreenshots) return "a screenshot for other than each F12";
  ::close(master.fd);
  master.fd = -1;
  if (frontend.nextKey(screen, plane, KeyWait::Block) != WayOut::HangUp)
    return "no hang-up after the terminal went";
  frontend.restore();
  return {};
}
