// What a terminal says it is, asked once at start, and the filter that
// keeps its answers out of the keys. Pure, as the key decoder is: the
// caller feeds the bytes read and the time they arrived.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TerminalAnswers {
  // The secondary device attributes (CSI > Pp ; Pv ; Pc c): the terminal's
  // kind and version, as numbers.
  std::optional<std::vector<int>> secondary;
  // XTVERSION (DCS > | text ST): the terminal's name and version.
  std::optional<std::string> version;
  // How many cells the terminal gave one East Asian ambiguous character.
  std::optional<int> ambiguousWidth;
  // The primary device attributes (CSI ? Ps ; ... c), which nearly every
  // terminal gives.
  std::optional<std::vector<int>> primary;

  bool any() const { return secondary || version || ambiguousWidth || primary; }
};

class TerminalProbe {
 public:
  using Millis = std::int64_t;

  // How long the start waits for the answers, in all.
  static constexpr Millis kLimit = 100;
  // A held ESC, ESC [ or ESC P with nothing after it for this long is a
  // key (the key decoder's ESC time-out).
  static constexpr Millis kKeyTimeout = 40;
  // The start of an answer (ESC [ ?, ESC [ >, ESC P >, ESC [ digits) held
  // this long without its end is dropped: no key starts that way and stops.
  static constexpr Millis kPartialTimeout = 1000;

  // The questions, in the order sent: the secondary attributes, XTVERSION,
  // with `askWidth` one ambiguous character (U+258F, in UTF-8) printed at
  // the row's start and the cursor's position asked, that row's start then
  // erased, and the primary attributes last. Every terminal answers in
  // order, so their answer ends the wait.
  static std::string questions(bool askWidth);

  // The questions were sent at `sentAt`.
  TerminalProbe(Millis sentAt, bool askedWidth);
  // Not asked: every byte is a key.
  TerminalProbe() = default;

  // Bytes read at `now`, the answers taken out: returns the rest, the keys,
  // in the order typed. The start of an answer cut off by the read is held
  // until the rest comes (or its time runs out, see expire).
  std::string feed(std::string_view bytes, Millis now);
  // When the bytes held are given up (expire); nothing when none are held.
  std::optional<Millis> deadline() const;
  // The held bytes whose time has run out at `now`: those that may be a key
  // (an ESC, ESC [, ESC P) are returned, as typed at heldSince(); a cut-off
  // answer is dropped.
  std::string expire(Millis now);
  Millis heldSince() const { return heldSince_; }

  // The start waits no longer: the primary attributes came (the others, if
  // any, came before them), or the limit passed.
  bool finished(Millis now) const { return !waiting(now); }
  // How long the start may still wait, 0 when finished.
  Millis left(Millis now) const;
  const TerminalAnswers& answers() const { return answers_; }

 private:
  enum class Match { No, Prefix, Whole };
  bool waiting(Millis now) const;
  // How the held bytes read as one of the answers still to come.
  Match match() const;
  void take();  // records the whole answer held

  Millis sentAt_ = 0;
  // The answers still to come; every later one is given up with the
  // primary attributes' answer.
  bool secondaryDue_ = false;
  bool versionDue_ = false;
  bool positionDue_ = false;
  bool primaryDue_ = false;
  // A terminal that does not know the secondary attributes' question may
  // take it for the primary one (the Linux console): with no secondary
  // answer before it, one more primary answer may follow the first.
  bool secondPrimaryDue_ = false;
  std::string held_;
  Millis heldSince_ = 0;
  TerminalAnswers answers_;
};
