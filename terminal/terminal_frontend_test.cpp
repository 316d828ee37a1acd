#include "terminal/terminal_frontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

namespace {

// The front-end on a pseudo-terminal of this process: keys typed into the
// master side, what the front-end sends read back from it.
struct PtyPair {
  int master = -1;
  int slave = -1;
  PtyPair() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "no pty";
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~PtyPair() {
    close(master);
    close(slave);
  }
  void type(std::string_view bytes) const { (void)!::write(master, bytes.data(), bytes.size()); }
  std::string sent() const {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
};

// F12 goes to the front-end's screenshot, with the screen as shown; the
// program gets the key after it. Whatever the line to show holds, the
// title gets printable ASCII only, and it is put back with the next key.
TEST(TerminalFrontendScreenshot, TitleHoldsOnlyPrintableTextAndComesBackAtTheNextKey) {
  PtyPair pty;
  TextScreen screen;
  screen.write("shown");
  const GraphicPlane plane;
  std::string seen;
  TerminalOptions options;
  options.screenshot = [&](const TextScreen& s, const GraphicPlane&) {
    seen = s.rowText(1).substr(0, 5);
    return std::string("triven: \x1b]2;x\a\x9b\xe2\x80\x8b\r\nok");
  };
  TerminalFrontend frontend(pty.slave, pty.slave, options);
  ASSERT_TRUE(frontend.start());
  pty.type("\x1b[24~y");
  EXPECT_EQ(frontend.nextKey(screen, plane, KeyWait::Block), "y");
  EXPECT_EQ(seen, "shown");
  const std::string sent = pty.sent();
  const std::string title = "\x1b[22;0t\x1b]2;triven: ?]2;x???????ok\x1b\\";
  const std::size_t at = sent.find(title);
  ASSERT_NE(at, std::string::npos) << sent;
  EXPECT_NE(sent.find("\x1b[23;0t", at), std::string::npos);
  frontend.restore();
}

}  // namespace
