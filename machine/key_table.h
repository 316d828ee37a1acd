// The one table of keys for every front-end. A front-end turns its raw
// input (a terminal's bytes, a window's events, the page's key events) into
// the kinds of key below and nothing more; what each kind does, for the
// program or for the front-end itself, is said here once. So are the order
// in which the ways out go ahead of typed keys, and how long the title tells
// of a screenshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/key.h"

// The numbers are those the page sends (its facts.js is written from this
// list by tools/page_facts_generator.cpp).
enum class KeyKind : int {
  Character = 0,  // a typed character, given as its UTF-8
  Return = 1,     // also Enter, LF
  Escape = 2,
  Backspace = 3,
  CtrlC = 4,
  Other = 5,  // a key without a character: cursor, editing and function keys, Tab, other Ctrl keys
  CtrlU = 6,
  Resume = 7,  // the page's 「続きから / Resume」 button
  CtrlW = 8,
  CtrlL = 9,
  F12 = 10,  // and a window's Print Screen
  Delete = 11,
};

// A key as a front-end read it.
struct ReadKey {
  KeyKind kind = KeyKind::Other;
  std::string utf8;  // the character, for KeyKind::Character
  bool operator==(const ReadKey&) const = default;
};

// What a key does: it goes to the program as `key`, or the front-end acts on
// it and the program never sees it.
enum class KeyUse {
  Program,
  Redraw,      // the display drawn again whole (something may have written over it)
  Screenshot,  // the screen as shown saved as a PNG, which the title tells of
};
struct KeyMeaning {
  KeyUse use = KeyUse::Program;
  KeyOrWayOut key;  // for KeyUse::Program
};

// Return, Escape and Backspace are their keys; a character is its Shift-JIS
// key (keys::fromTypedCharacter); Ctrl+C is WayOut::Break; Ctrl+U and Ctrl+W
// erase the line typed so far and its last word; Ctrl+L redraws; F12 saves
// a screenshot; the page's Resume asks the run under way to end, giving way
// (WayOut::EndRequested);
// anything else is keys::kOther.
KeyMeaning meaningOf(KeyKind kind, std::string_view utf8 = {});
inline KeyMeaning meaningOf(const ReadKey& key) { return meaningOf(key.kind, key.utf8); }

// The kind of Ctrl and a letter ('a' to 'z' or 'A' to 'Z'): CtrlC, CtrlU,
// CtrlW, CtrlL, or Other.
KeyKind controlKind(char letter);

// How long the title tells of a screenshot (or of a lost race waiting at the
// start) before it is put back.
inline constexpr std::int64_t kTitleNoteMillis = 4000;

// What ends the run instead of a key, as a front-end learns of it (a signal,
// a hang-up, a closed window): handed to the program ahead of every key
// typed before it, in this order: the display gone, an end asked for, the
// break. The first two stay for every later read; the break is taken once,
// and the keys typed ahead of it go with it.
class WaysOut {
 public:
  void hangUp() { hungUp_ = true; }
  void askEnd() { endAsked_ = true; }
  void breakOff() { break_ = true; }
  bool pending() const { return hungUp_ || endAsked_ || break_; }
  // The way out to hand over, if any; WayOut::Break tells the front-end to
  // throw away the keys it holds.
  std::optional<WayOut> take();

 private:
  bool hungUp_ = false;
  bool endAsked_ = false;
  bool break_ = false;
};
