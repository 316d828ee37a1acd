// The real program in a pseudo-terminal of a fixed size, its output fed to
// libvterm, so that a test sees the screen a person would see.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PtyOptions {
  int rows = 24;
  int columns = 80;
  std::vector<std::string> environment;  // NAME=value, added to a small base
  std::vector<std::string> arguments;
  std::string directory;  // where the program runs (its log goes there)
};

class PtySession {
 public:
  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as typed keys.
  void type(std::string_view bytes);
  // Reads the program's output until `done` holds (true) or the time runs out.
  bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);
  // Waits until the row (1-based) holds the text somewhere.
  bool waitForText(int row, std::string_view utf8, int timeoutMs = 5000);
  // Reads whatever comes within the time (for "nothing more happens").
  void settle(int ms = 150);

  // A row as UTF-8, one character per cell it covers (a wide character once).
  std::string row(int r) const;
  VTermScreenCell cell(int r, int c) const;
  // The cell's colours as palette indexes; -1 for the default colour.
  int foreground(int r, int c) const;
  int background(int r, int c) const;
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }

  void resize(int rows, int columns);
  void signal(int sig);
  // Closes the terminal's master side: the program sees a hang-up.
  void hangUp();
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
  int errorPipe_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  std::string output_;
  std::string errors_;
};

// The modes that matter for handing a terminal back.
bool sameModes(const termios& a, const termios& b);
