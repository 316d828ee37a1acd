// The real program in a pseudo-terminal of a fixed size, its output fed to
// libvterm, so that a test sees the screen a person would see.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/charset.h"

struct PtyOptions {
  int rows = 24;
  int columns = 80;
  // NAME=value, replacing the same name in a small base (TERM, LANG, PATH);
  // a NAME alone removes it.
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  std::string directory;  // where the program runs (its log goes there)
  // The terminal's character set: what the program sends is read in it.
  Charset charset = Charset::Utf8;
  bool ignoreHangUp = false;  // start the program with SIGHUP ignored (nohup)
  // The bytes the program may write to any one file (RLIMIT_FSIZE, with
  // SIGXFSZ ignored); 0 for no limit.
  long fileSizeLimit = 0;
};

struct CellRgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const CellRgb&) const = default;
};

class PtySession {
 public:
  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as typed keys.
  void type(std::string_view bytes);
  // Writes bytes to the terminal as another process would, over the screen.
  void writeOver(std::string_view bytes);
  // Reads the program's output until `done` holds (true) or the time runs out.
  bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);
  // Waits until the row (1-based) holds the text somewhere, and the frame is
  // whole: it ended by showing the cursor, or nothing more came for a while.
  bool waitForText(int row, std::string_view utf8, int timeoutMs = 5000);
  // Reads whatever comes within the time (for "nothing more happens").
  void settle(int ms = 150);

  // A row as UTF-8, one character per cell it covers (a wide character once).
  std::string row(int r) const;
  VTermScreenCell cell(int r, int c) const;
  // The cell's colours as palette indexes; -1 for the default colour.
  int foreground(int r, int c) const;
  int background(int r, int c) const;
  // The colours sent as RGB (SGR 38;2 and 48;2); nothing for indexed ones.
  std::optional<CellRgb> foregroundRgb(int r, int c) const;
  std::optional<CellRgb> backgroundRgb(int r, int c) const;
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }

  void resize(int rows, int columns);
  void signal(int sig);
  // Closes the terminal's master side: the program sees a hang-up.
  void hangUp();
  // Stops reading the program's output, so that its writes block once the
  // terminal's buffers are full.
  void stopReading() { reading_ = false; }
  // Waits for the program to end: its exit status, or 128 + the signal.
  int waitExit(int timeoutMs = 5000);

  // The terminal's modes as the program's side sees them.
  termios modes() const;
  const std::string& output() const { return output_; }
  std::string errorOutput();

 private:
  bool readSome(int timeoutMs);

  int master_ = -1;
  int slave_ = -1;
  termios finalModes_{};  // the terminal's modes when the program had ended
  int errorPipe_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool reading_ = true;
  long long lastOutputMs_ = 0;
  Charset charset_ = Charset::Utf8;
  std::string undecoded_;  // the start of a character cut off by a read
  std::string output_;
  std::string errors_;
};

// The modes that matter for handing a terminal back.
bool sameModes(const termios& a, const termios& b);
