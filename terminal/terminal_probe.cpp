/*
 * Sorts the bytes read from a terminal into answers, which are recorded, and keys, which are
 * handed back. feed holds bytes from an ESC on and asks match, after each byte added to them,
 * whether they still read as an answer that is due; take records a whole one and clears its flag,
 * so the same bytes coming later may count as keys. The primary attributes' answer also clears the
 * other flags set at the start. Held bytes that get no end are given up by expire, which feed runs
 * first. Time comes only from the caller, so its values must not run backwards.
 */
#include "terminal/terminal_probe.h"

#include <algorithm>

namespace {

constexpr char kEsc = '\x1b';
// The longest answer taken: the attributes' numbers, XTVERSION's text.
constexpr std::size_t kLongestAttributes = 64;
// Both limits count the whole sequence held, its opening bytes included, so input that never ends
// cannot grow held_ without bound.
constexpr std::size_t kLongestVersion = 128;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The result has at least one number, and an empty field counts as 0: "1;;3" gives 1, 0, 3. Digits
// are dropped once a number reaches 100000, so it stays below 1000000 and cannot overflow. The
// text must hold only digits and semicolons, which match has checked.
std::vector<int> numbersOf(std::string_view s) {
  std::vector<int> numbers(1, 0);
  for (char c : s) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// ESC [ ?, ESC [ > or ESC P >: what no key sends, only an answer.
bool startsOnlyAnAnswer(std::string_view s) {
  return s.size() >= 3 &&
         ((s[1] == '[' && (s[2] == '?' || s[2] == '>')) || (s[1] == 'P' && s[2] == '>'));
}

}  // namespace

std::string TerminalProbe::questions(bool askWidth) {
  std::string out = "\x1b[>c\x1b[>0q";
  if (askWidth) out += "\r\xe2\x96\x8f\x1b[6n\r\x1b[K";
  out += "\x1b[c";
  return out;
}

TerminalProbe::TerminalProbe(Millis sentAt, bool askedWidth)
    : sentAt_(sentAt),
      secondaryDue_(true),
      versionDue_(true),
      positionDue_(askedWidth),
      primaryDue_(true) {}

// Only the wait ends at the limit. The due flags stay set, so feed still takes out an answer that
// comes later.
bool TerminalProbe::waiting(Millis now) const { return primaryDue_ && now < sentAt_ + kLimit; }

TerminalProbe::Millis TerminalProbe::left(Millis now) const {
  return waiting(now) ? sentAt_ + kLimit - now : 0;
}

// Needs held_ to begin with ESC. The flags decide between equal bytes: ESC [ 1;2 R is an answer
// while the position is due and a key afterwards.
TerminalProbe::Match TerminalProbe::match() const {
  const std::string_view s = held_;
  const bool csiDue = secondaryDue_ || positionDue_ || primaryDue_ || secondPrimaryDue_;
  if (s.size() == 1) return csiDue || versionDue_ ? Match::Prefix : Match::No;
  if (s[1] == '[' && csiDue) {
    if (s.size() == 2) return Match::Prefix;
    if (s[2] == '?' || s[2] == '>') {
      if (!(s[2] == '?' ? primaryDue_ || secondPrimaryDue_ : secondaryDue_)) return Match::No;
      for (std::size_t i = 3; i < s.size(); ++i) {
        if (isDigit(s[i]) || s[i] == ';') continue;
        return s[i] == 'c' && i + 1 == s.size() ? Match::Whole : Match::No;
      }
      return s.size() <= kLongestAttributes ? Match::Prefix : Match::No;
    }
    // The cursor's position: ESC [ row ; column R.
    if (!positionDue_) return Match::No;
    bool second = false;
    bool digits = false;
    for (std::size_t i = 2; i < s.size(); ++i) {
      if (isDigit(s[i])) {
        digits = true;
      } else if (s[i] == ';' && digits && !second) {
        second = true;
        digits = false;
      } else {
        // Both numbers must be there, because take reads the second one unchecked.
        return s[i] == 'R' && second && digits && i + 1 == s.size() ? Match::Whole : Match::No;
      }
    }
    return s.size() <= kLongestAttributes ? Match::Prefix : Match::No;
  }
  if (s[1] == 'P' && versionDue_) {
    // XTVERSION: ESC P > | text ESC backslash.
    if (s.size() >= 3 && s[2] != '>') return Match::No;
    if (s.size() >= 4 && s[3] != '|') return Match::No;
    for (std::size_t i = 4; i < s.size(); ++i) {
      if (s[i] == kEsc) {
        // This ESC may begin the closing ESC backslash; the next byte decides.
        if (i + 1 == s.size()) return Match::Prefix;
        return s[i + 1] == '\\' && i + 2 == s.size() ? Match::Whole : Match::No;
      }
      // Without the cast, UTF-8 bytes would be negative where char is signed and would be refused
      // as control characters.
      if (static_cast<unsigned char>(s[i]) < 0x20) return Match::No;
    }
    return s.size() <= kLongestVersion ? Match::Prefix : Match::No;
  }
  return Match::No;
}

void TerminalProbe::take() {
  const std::string_view s = held_;
  if (s[1] == 'P') {
    // Four bytes open the answer and two close it, hence 6.
    answers_.version = std::string(s.substr(4, s.size() - 6));
    versionDue_ = false;
  } else if (s[2] == '>') {
    answers_.secondary = numbersOf(s.substr(3, s.size() - 4));
    secondaryDue_ = false;
  } else if (s[2] == '?' && !primaryDue_) {
    secondPrimaryDue_ = false;
  } else if (s[2] == '?') {
    answers_.primary = numbersOf(s.substr(3, s.size() - 4));
    secondPrimaryDue_ = !answers_.secondary;
    // Answers come in the order asked: what has not come before this will
    // not come.
    secondaryDue_ = versionDue_ = positionDue_ = primaryDue_ = false;
  } else {
    // ESC [ 1;3 R gives 1 and 3, so the character took 2 cells.
    const std::vector<int> position = numbersOf(s.substr(2, s.size() - 3));
    // The character was printed at column 1.
    answers_.ambiguousWidth = std::max(position[1] - 1, 0);
    positionDue_ = false;
  }
}

std::string TerminalProbe::feed(std::string_view bytes, Millis now) {
  std::string keys = expire(now);
  for (const char b : bytes) {
    if (!held_.empty()) {
      held_ += b;
      const Match m = match();
      if (m == Match::Prefix) continue;
      if (m == Match::Whole) {
        take();
        held_.clear();
        continue;
      }
      // Not an answer after all: what came before this byte is a key
      // (unless it began as only an answer does), and this byte starts anew.
      held_.pop_back();
      // ESC [ 1 5 followed by ~ gives back ESC [ 1 5, and the ~ then goes through the test below.
      // Looking at the byte again also lets a second ESC start a new hold.
      if (!startsOnlyAnAnswer(held_)) keys += held_;
      held_.clear();
    }
    if (b == kEsc &&
        (secondaryDue_ || versionDue_ || positionDue_ || primaryDue_ || secondPrimaryDue_)) {
      // The time is that of the ESC; later bytes do not extend the deadline.
      held_ = b;
      heldSince_ = now;
    } else {
      keys += b;
    }
  }
  return keys;
}

std::optional<TerminalProbe::Millis> TerminalProbe::deadline() const {
  if (held_.empty()) return std::nullopt;
  return heldSince_ + (held_.size() <= 2 ? kKeyTimeout : kPartialTimeout);
}

std::string TerminalProbe::expire(Millis now) {
  const std::optional<Millis> end = deadline();
  if (!end || now < *end) return {};
  std::string keys;
  if (held_.size() <= 2) keys = held_;
  held_.clear();
  return keys;
}
