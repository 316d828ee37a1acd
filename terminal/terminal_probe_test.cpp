/*
 * Feeds TerminalProbe scripted and random reads at made-up times and checks which bytes come back
 * as keys and which answers are recorded. No terminal or clock is involved, since the probe takes
 * both bytes and times as arguments. The table of cases covers timing, cut-off answers and
 * repeated ones, a second test checks the recorded values, and the random one checks what must
 * hold for whatever is typed.
 */
#include "terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The answers stand in the order of the questions: secondary attributes, version, position,
// primary attributes. Column 2 in the position means a width of 1. The primary one must stay last,
// as it ends the wait for those before it.
const std::string kXterm =
    "\x1b[>41;379;0c\x1bP>|XTerm(379)\x1b\\\x1b[1;2R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

TEST(TerminalProbe, AsksThePrimaryAttributesLast) {
  EXPECT_EQ(TerminalProbe::questions(true), "\x1b[>c\x1b[>0q\r\xe2\x96\x8f\x1b[6n\r\x1b[K\x1b[c");
  EXPECT_EQ(TerminalProbe::questions(false), "\x1b[>c\x1b[>0q\x1b[c");
}

struct Read {
  std::string bytes;
  TerminalProbe::Millis at;
};

// `end` is the time of the last expire and of the check of finished, so it must not lie before the
// last read. It must also leave room for a time-out where a case expects one.
struct ProbeCase {
  const char* name;
  std::vector<Read> reads;
  std::string keys;  // what the reads give as keys, expired ones included
  TerminalProbe::Millis end;
  bool finished;
  bool versionSeen;
  bool primarySeen;
};

// Every answer cut off at every byte, each byte read a millisecond apart.
std::vector<Read> byteByByte(const std::string& s) {
  // Eight bytes in a row share a time: bytes 0 to 7 come at 1, byte 8 at 2. No sequence is then
  // held long enough to time out.
  std::vector<Read> reads;
  for (std::size_t i = 0; i < s.size(); ++i)
    reads.push_back({s.substr(i, 1), 1 + static_cast<TerminalProbe::Millis>(i) / 8});
  return reads;
}

// The times are chosen around the time-outs. An ESC read at 10 is given up at 50, so an end of 60
// returns it while the probe, limited to 100, is still unfinished. The cut-off answer read at 300
// runs out at 1300 and is dropped by the read at 2000, and the one begun there is dropped by 4000.
// With no secondary answer, the second primary one is swallowed too and only the third is a key.
TEST(TerminalProbe, NoAnswerNorPartOfOneIsAKeyAndTypedKeysStay) {
  const ProbeCase cases[] = {
      {"all at once", {{kXterm, 3}}, "", 3, true, true, true},
      {"a byte at a time", byteByByte(kXterm), "", 30, true, true, true},
      {"keys typed between the answers",
       {{"a\x1b[>41;379;0cb\x1b[A", 2},
        {"\x1bP>|XTerm(379)\x1b\\\x1b[15~\x1b[1;2", 3},
        {"R\x1b[1;2Ac\x1b[?64;1c", 4}},
       "ab\x1b[A\x1b[15~\x1b[1;2Ac",
       4,
       true,
       true,
       true},
      {"Escape typed alone while waiting", {{"\x1b", 10}}, "\x1b", 60, false, false, false},
      {"Escape then a key", {{"\x1b", 10}, {"x", 12}}, "\x1bx", 12, false, false, false},
      {"Escape, Escape", {{"\x1b\x1b", 10}}, "\x1b\x1b", 60, false, false, false},
      {"Alt+P and Alt+[", {{"\x1bP", 10}, {"\x1b[", 80}}, "\x1bP\x1b[", 200, true, false, false},
      {"nothing: the limit", {}, "", 100, true, false, false},
      {"a late answer", {{kXterm, 700}}, "", 700, true, true, true},
      {"a late answer after keys", {{"yes", 150}, {kXterm, 700}}, "yes", 700, true, true, true},
      {"a late answer cut off, its end never coming",
       {{"\x1b[>41;37", 300}, {"\x1bP>|XTe", 2000}},
       "",
       4000,
       true,
       false,
       false},
      {"a cut-off answer, then keys",
       {{"\x1b[>41;37", 300}, {"q", 310}},
       "q",
       310,
       true,
       false,
       false},
      {"the primary attributes for both questions (the Linux console), then once more",
       {{"\x1b[?6c\x1b[?6c\x1b[?6c", 5}},
       "\x1b[?6c",
       5,
       true,
       false,
       true},
      {"the primary attributes once more after both answers",
       {{"\x1b[>1;2c\x1b[?6c\x1b[?6c", 5}},
       "\x1b[?6c",
       5,
       true,
       false,
       true},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalProbe probe(0, true);
    std::string keys;
    for (const Read& read : c.reads) {
      // feed runs expire itself, but expire empties what it gives up, so calling both must not
      // return a key twice.
      keys += probe.expire(read.at);
      keys += probe.feed(read.bytes, read.at);
    }
    keys += probe.expire(c.end);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(probe.finished(c.end), c.finished);
    EXPECT_EQ(probe.answers().version.has_value(), c.versionSeen);
    EXPECT_EQ(probe.answers().primary.has_value(), c.primarySeen);
  }
}

TEST(TerminalProbe, ReadsTheAnswers) {
  TerminalProbe probe(0, true);
  EXPECT_EQ(probe.left(0), TerminalProbe::kLimit);
  // The limit itself no longer counts as waiting: 99 is unfinished, 100 would be finished.
  EXPECT_FALSE(probe.finished(TerminalProbe::kLimit - 1));
  EXPECT_EQ(probe.feed(kXterm, 2), "");
  EXPECT_TRUE(probe.finished(2));
  EXPECT_EQ(probe.left(2), 0);
  const TerminalAnswers& a = probe.answers();
  EXPECT_EQ(a.secondary, (std::vector<int>{41, 379, 0}));
  // An empty optional never equals a value, so this also checks that the answer was recorded.
  EXPECT_EQ(a.version, "XTerm(379)");
  EXPECT_EQ(a.ambiguousWidth, 1);
  ASSERT_TRUE(a.primary.has_value());
  EXPECT_EQ(a.primary->front(), 64);

  TerminalProbe wide(0, true);
  // The cursor at column 3 after one character printed at column 1 means 2 cells; the row does not
  // matter.
  EXPECT_EQ(wide.feed("\x1b[5;3R", 1), "");
  EXPECT_EQ(wide.answers().ambiguousWidth, 2);

  // Not asked: everything is a key.
  TerminalProbe none;
  EXPECT_TRUE(none.finished(0));
  EXPECT_EQ(none.feed("\x1b[?6c\x1b[1;2R", 0), "\x1b[?6c\x1b[1;2R");
  // Asked without the width: a cursor report is a key (Shift+F3 in xterm).
  TerminalProbe narrowOnly(0, false);
  EXPECT_EQ(narrowOnly.feed("\x1b[1;2R", 0), "\x1b[1;2R");
}

// Whatever comes, in whatever pieces: no byte is made up, none is lost
// unless it belongs to (the start of) an answer, and what has no ESC in it
// is all keys.
TEST(TerminalProbe, KeysAreTheBytesTypedInTheirOrder) {
  // The fixed seed gives the same trials on every run, so a failure can be repeated.
  std::mt19937 random(25);
  // Rich in the bytes that open, fill and end answers, so that many trials come close to one.
  const std::string alphabet = "\x1b[]>?;|P\\0123456789cRqAx~ \x03\r";
  for (int trial = 0; trial < 2000; ++trial) {
    std::string typed;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) typed += alphabet[random() % alphabet.size()];
    TerminalProbe probe(0, true);
    std::string keys;
    TerminalProbe::Millis now = 0;
    for (std::size_t at = 0; at < typed.size();) {
      const std::size_t piece = 1 + random() % 6;
      // Gaps of 0 to 59 fall on both sides of the 40 ms key time-out.
      now += static_cast<TerminalProbe::Millis>(random() % 60);
      keys += probe.expire(now);
      keys += probe.feed(std::string_view(typed).substr(at, piece), now);
      at += piece;
    }
    // Whatever is held began at `now` or earlier, so the longer time-out has run out for it as
    // well.
    keys += probe.expire(now + TerminalProbe::kPartialTimeout);
    // The keys are the typed bytes with some taken out, in order.
    std::size_t k = 0;
    // Takes each key at its first possible place: k reaches the end only when the keys are the
    // typed bytes with some left out.
    for (std::size_t i = 0; i < typed.size() && k < keys.size(); ++i)
      if (typed[i] == keys[k]) ++k;
    ASSERT_EQ(k, keys.size()) << "bytes made up or reordered from: "
                              << ::testing::PrintToString(typed);
    if (typed.find('\x1b') == std::string::npos) {
      ASSERT_EQ(keys, typed);
    }
  }
}

}  // namespace
