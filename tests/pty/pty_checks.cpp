/*
 * Prepares pty runs and judges what they leave behind. unsafeOutput and handBackProblem return the
 * first problem as text, or an empty string, so a failing test can print the reason.
 * handBackProblem compares with modes taken from another fresh pty, and wants a session whose
 * waitExit has returned, because that call reads the last output.
 */
#include "pty_checks.h"

#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "machine/shown_text.h"

std::string unsafeOutput(const std::string& out) {
  auto at = [&](std::size_t i, const char* what) {
    return std::string(what) + " at byte " + std::to_string(i);
  };
  for (std::size_t i = 0; i < out.size();) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1b) {
      if (i + 1 >= out.size() || out[i + 1] != '[') return at(i, "escape that is no CSI");
      std::size_t j = i + 2;
      // Parameter and intermediate bytes lie in 0x20 to 0x3f; one byte in 0x40 to 0x7e ends the
      // sequence. In ESC [ ? 2 5 h the loop passes ?25 and stops on h.
      while (j < out.size() && static_cast<unsigned char>(out[j]) >= 0x20 &&
             static_cast<unsigned char>(out[j]) <= 0x3f)
        ++j;
      if (j >= out.size() || static_cast<unsigned char>(out[j]) < 0x40 ||
          static_cast<unsigned char>(out[j]) > 0x7e)
        return at(i, "unfinished CSI");
      i = j + 1;
    } else if (b < 0x20 || b == 0x7f) {
      if (b != '\r' && b != '\n' && b != '\a' && b != '\b') return at(i, "control byte");
      ++i;
    } else if (b < 0x80) {
      ++i;
    } else {
      // Zero marks a byte that cannot start a character: a stray continuation byte, 0xc0 or 0xc1
      // (overlong forms only), or one above 0xf4.
      const std::size_t len = b >= 0xc2 && b <= 0xdf   ? 2
                              : b >= 0xe0 && b <= 0xef ? 3
                              : b >= 0xf0 && b <= 0xf4 ? 4
                                                       : 0;
      if (len == 0 || i + len > out.size()) return at(i, "byte that is no UTF-8");
      for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(out[i + k]) & 0xc0) != 0x80)
          return at(i, "byte that is no UTF-8");
      // C2 80 to C2 9F encode U+0080 to U+009F; C2 9B, for one, is the single-character form of
      // ESC [.
      if (b == 0xc2 && static_cast<unsigned char>(out[i + 1]) < 0xa0) return at(i, "C1 control");
      i += len;
    }
  }
  return {};
}

ScratchDirectory::ScratchDirectory() {
  char pattern[] = "/tmp/triven-rel-XXXXXX";
  path = mkdtemp(pattern);
}

ScratchDirectory::~ScratchDirectory() { std::filesystem::remove_all(path); }

std::string todaysLogName() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char name[32];
  std::strftime(name, sizeof name, "%y%m%dRZ.TXT", &local);
  return name;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void typeInPieces(PtySession& s, const std::string& bytes, std::size_t piece) {
  // The piece must be above zero, or the loop never advances. With pieces of 1024, 2500 bytes go
  // as 1024, 1024 and 452.
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    s.type(std::string_view(bytes).substr(i, piece));
    s.settle(1);
  }
}

termios freshPtyModes() {
  int master = -1, slave = -1;
  termios modes{};
  // If no pty can be opened, the modes come back all zero.
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

std::string handBackProblem(const PtySession& s, const termios& before,
                            std::string_view echoedAfter) {
  std::string_view out = s.output();
  if (!echoedAfter.empty() && out.ends_with(echoedAfter)) out.remove_suffix(echoedAfter.size());
  if (!sameModes(s.modes(), before)) return "terminal modes not restored";
  if (out.rfind("\x1b[?7h") == std::string::npos || out.rfind("\x1b[?7h") < out.rfind("\x1b[?7l"))
    return "auto-wrap not switched on again";
  if (out.rfind("\x1b[?25h") == std::string::npos ||
      out.rfind("\x1b[?25h") < out.rfind("\x1b[?25l"))
    return "cursor left hidden";
  // Last of all: attributes reset, the cursor on a fresh line (below the
  // last row in use, or at the start of its own), auto-wrap on, the cursor
  // shown.
  static const std::regex handBack("\x1b\\[0m(\x1b\\[[0-9]+H\r\n|\r)\x1b\\[\\?7h\x1b\\[\\?25h$");
  // With a two-digit row the hand-back takes 4 + 7 + 5 + 6 = 22 bytes, so 64 hold it whole.
  const std::string tail(out.substr(out.size() > 64 ? out.size() - 64 : 0));
  if (!std::regex_search(tail, handBack))
    return "output does not end by handing the terminal back: " + shownText(tail);
  return {};
}
