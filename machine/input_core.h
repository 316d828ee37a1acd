// The input side every front-end shares, as ShownFrame (frame_changes.h) is
// the drawing side: the queue of keys with the ways out ahead of them, the
// front-end's own keys (Ctrl+L, F12) taken in their order among the keys,
// the program's beeps under the bell's flood limit, the title's note and
// its time, and where the cursor is. A port (terminal, window, page) turns
// its raw input into key kinds and hands them in, acts on what the core
// gives back, draws the changes and sleeps until input comes or deadline()
// passes.
//
// Times are the port's milliseconds, of any origin, as long as they rise.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "machine/bell_limiter.h"
#include "machine/frame_changes.h"
#include "machine/key.h"
#include "machine/key_table.h"
#include "machine/text_screen.h"

// A line in the title for a while: a screenshot's, or the lost race waiting
// at the start. It is put back when its time is up, and (where the port
// says so) at the next key the program takes, unless it is held its whole
// time (a journal that can no longer be kept: seen, not wiped by a key).
class TitleNote {
 public:
  using Millis = std::int64_t;

  TitleNote(Millis lasts, bool endsAtKey) : lasts_(lasts), endsAtKey_(endsAtKey) {}

  // A note went up at `now` (another one replaces it and starts its time).
  void shown(Millis now, bool heldItsTime = false) {
    until_ = now + lasts_;
    held_ = heldItsTime;
    keyTaken_ = false;
  }
  bool up() const { return until_.has_value(); }
  // True while a note is up that is to be put back now.
  bool due(Millis now) const { return up() && (keyTaken_ || now >= *until_); }
  // The title put back.
  void down() { until_.reset(); }
  // When the note is to be put back; nothing while none is up.
  std::optional<Millis> deadline() const { return until_; }
  // The program took a key.
  void keyTaken() {
    if (endsAtKey_ && !held_ && up()) keyTaken_ = true;
  }

 private:
  Millis lasts_;
  bool endsAtKey_;
  std::optional<Millis> until_;
  bool held_ = false;
  bool keyTaken_ = false;
};

class InputCore {
 public:
  using Millis = std::int64_t;

  struct Options {
    Millis noteMillis = kTitleNoteMillis;
    // A terminal puts its title back at the next key too; a window only
    // when the note's time is up.
    bool noteEndsAtKey = true;
  };

  InputCore() : InputCore(Options{}) {}
  explicit InputCore(Options options) : note_(options.noteMillis, options.noteEndsAtKey) {}

  // --- Keys, in the order the port read them.
  // A key as read: the table (key_table.h) says what it does.
  void push(const ReadKey& key) { push(meaningOf(key)); }
  // A key the port has already read through the table (a window's event).
  void push(KeyMeaning meaning) { queue_.push_back(std::move(meaning)); }
  void push(KeyOrWayOut key) { push(KeyMeaning{KeyUse::Program, std::move(key)}); }
  // While held (a terminal too small for the screen), the keys queued wait:
  // only the ways out are handed over.
  void holdKeys(bool held) { held_ = held; }

  // --- What ends the run instead of a key, as the port learns of it: ahead
  // of every key, in the order of WaysOut (key_table.h).
  void hangUp() { waysOut_.hangUp(); }
  void askEnd() { waysOut_.askEnd(); }
  void breakOff() { waysOut_.breakOff(); }

  // The front-end's own key (KeyUse::Redraw or KeyUse::Screenshot) when one
  // is at the front of the queue, taken: the port acts on it, with the
  // screen as it is now, and asks again. Nothing when the front holds the
  // program's key, the queue is empty or held, or a way out waits.
  std::optional<KeyUse> takeOwnKey() {
    if (held_ || waysOut_.pending() || queue_.empty() || queue_.front().use == KeyUse::Program)
      return std::nullopt;
    const KeyUse use = queue_.front().use;
    queue_.pop_front();
    return use;
  }
  // A way out, or the program's key at the front of the queue.
  bool keyReady() const {
    return waysOut_.pending() ||
           (!held_ && !queue_.empty() && queue_.front().use == KeyUse::Program);
  }
  // Anything queued or waiting, the front-end's own keys included.
  bool anythingQueued() const { return waysOut_.pending() || (!held_ && !queue_.empty()); }
  // The way out first (a break throws away every key queued before it);
  // else the program's key at the front; nothing when neither.
  KeyOrWayOut takeKey() {
    flushed_ = false;
    if (std::optional<WayOut> way = waysOut_.take()) {
      flushed_ = *way == WayOut::Break;
      if (flushed_) queue_.clear();
      return *way;
    }
    if (!keyReady()) return {};
    KeyOrWayOut key = std::move(queue_.front().key);
    queue_.pop_front();
    note_.keyTaken();
    return key;
  }

  // True when the last takeKey threw the queue away: a port that holds
  // bytes of a key not yet whole throws those away too. (A Ctrl+C typed
  // among the keys is the break in its place and throws nothing away.)
  bool flushed() const { return flushed_; }

  // --- Beeps: each beep of the program rings at the next frame, a flood
  // as often as the limiter lets it.
  void beep() { beepPending_ = true; }
  // True when the frame at `now` rings the bell.
  bool takeBell(Millis now) {
    const bool ring = beepPending_ && bells_.allow(now);
    beepPending_ = false;
    return ring;
  }

  // --- The title's note.
  TitleNote& note() { return note_; }
  const TitleNote& note() const { return note_; }

  // --- The cursor: where the screen has it and whether it shows, as the
  // port last placed it. The new place when it moved, showed or hid since
  // the last call, else nothing.
  std::optional<CursorState> cursorChange(const TextScreen& screen) {
    const CursorState now = cursorOf(screen);
    if (now == cursor_) return std::nullopt;
    cursor_ = now;
    return now;
  }
  const CursorState& cursor() const { return cursor_; }

  // When the port must look again though no input comes: the note's end.
  std::optional<Millis> deadline() const { return note_.deadline(); }

  // A new run on a fresh machine: no beep pending, the cursor placed again
  // at the first frame. Keys typed ahead stay.
  void newRun() {
    beepPending_ = false;
    cursor_ = {};
  }

 private:
  std::deque<KeyMeaning> queue_;
  WaysOut waysOut_;
  bool held_ = false;
  bool flushed_ = false;
  bool beepPending_ = false;
  BellLimiter bells_;
  TitleNote note_;
  CursorState cursor_;
};
