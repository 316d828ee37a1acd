// The virtual machine: the screen, the plane and the keyboard of one run,
// over a front-end.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "machine/frontend.h"
#include "machine/graphic_plane.h"
#include "machine/journal.h"
#include "machine/key.h"
#include "machine/text_screen.h"
#include "machine/ways_out.h"

// The longest line that line input takes, in bytes.
inline constexpr std::size_t kLongestLine = 72;

class Machine {
 public:
  explicit Machine(Frontend& frontend) : frontend_(frontend) {}

  TextScreen& screen() { return screen_; }
  GraphicPlane& plane() { return plane_; }
  const TextScreen& screen() const { return screen_; }
  const GraphicPlane& plane() const { return plane_; }

  // Waits for a key; nothing is shown. Throws WayOutTaken when the
  // front-end hands over a way out instead of a key.
  Key readKey();
  // The pending key, or an empty text when none is pending. After an empty
  // answer the next call sleeps until a key arrives, so a loop that polls
  // costs nothing while the user thinks.
  Key pollKey();

  // Lets the user type a line at the cursor, shown as typed; BS and DEL take
  // back the last character, kEraseWord the last word (and the blanks after
  // it), kEraseLine all of it; RETURN ends it (the line is not ended here).
  // A character without a Shift-JIS form, or one past the longest line or
  // past `lastColumn`, beeps.
  std::string editLine(int lastColumn);

  // Brings the front-end's display up to date now.
  void present() {
    if (!replaying()) frontend_.show(screen_, plane_);
  }

  void beep() {
    if (!replaying()) frontend_.beep();
  }
  DateTime now();

  // The run's journal: every key, way out and clock reading is written to
  // it as it is taken, and a journal of a lost run is replayed first,
  // without frames or sound. None by default.
  void setJournal(Journal* journal) { journal_ = journal; }
  // What the program's log files report to (nullptr without a journal).
  LogJournal* logJournal() { return journal_; }
  // The files the program's logs are kept in: the system's by default.
  void setFiles(FileSystem& files) { files_ = &files; }
  FileSystem& files() { return *files_; }
  // Each start of the program, the first and each new race.
  void runStarted() {
    if (journal_) journal_->runStarted();
  }

 private:
  bool replaying() const { return journal_ != nullptr && journal_->replaying(); }
  KeyOrWayOut takeKey(KeyWait wait);
  Key checked(KeyOrWayOut key);

  Frontend& frontend_;
  TextScreen screen_;
  GraphicPlane plane_;
  bool lastPollEmpty_ = false;
  Journal* journal_ = nullptr;
  FileSystem* files_ = &systemFiles();
};
