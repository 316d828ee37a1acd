/*
 * Checks that bytes fed to a KeyDecoder at given times come out as the expected keys, in order.
 * Two table-driven tests run each case through one helper, which feeds the chunks, takes the keys
 * and passes them through the key table, so the expected lists hold final keys and not key kinds.
 * One table uses the default UTF-8, the other EUC-JP and Shift-JIS. A last test drives the decoder
 * directly to check its deadline. Time is a plain number passed in, so no test waits.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/sjis.h"

namespace {

// One read from the terminal. Times within a case must not go backwards, since the decoder
// subtracts them to find how long bytes were held.
struct Chunk {
  // A plain literal ends at its first zero byte, so a case that sends NUL has to build the string
  // with an explicit length.
  std::string bytes;
  KeyDecoder::Millis at;
};

struct DecoderCase {
  const char* name;
  std::vector<Chunk> chunks;
  KeyDecoder::Millis readAt;  // when the keys are taken
  std::vector<KeyOrWayOut> expected;
};

// The keys the front-end's own keys stand for in the cases.
const Key kScreenshot{"\0screenshot", 11};
// The length counts the leading zero byte, 1 + 6 = 7; without it the text would end before its
// first letter.
const Key kRedraw{"\0redraw", 7};

// The decoder's keys as the key table takes them.
std::vector<KeyOrWayOut> decodeAll(const DecoderCase& c, Charset charset = Charset::Utf8) {
  KeyDecoder d(charset);
  std::vector<KeyOrWayOut> got;
  // Everything is fed before a key is taken, so a time-out between chunks has to be noticed by
  // feed() itself.
  for (const Chunk& chunk : c.chunks) d.feed(chunk.bytes, chunk.at);
  // next() also applies the time-out, so reading at `readAt` releases bytes held for 40 ms or
  // more; shorter holds end the loop with no key.
  while (auto k = d.next(c.readAt)) {
    const KeyMeaning m = meaningOf(*k);
    got.push_back(m.use == KeyUse::Screenshot ? kScreenshot
                  : m.use == KeyUse::Redraw   ? kRedraw
                                              : m.key);
  }
  return got;
}

TEST(KeyDecoder, TurnsBytesIntoKeys) {
  const KeyDecoder::Millis t = KeyDecoder::kEscapeTimeout;
  // The times probe both sides of the 40 ms limit. ESC at 0 and "[B" at 35 join into one sequence;
  // with "y" at 41, feed() first turns the held ESC into a key, then decodes the letter.
  const std::vector<DecoderCase> cases = {
      {"plain letters", {{"aY", 0}}, 0, {"a", "Y"}},
      {"RET and LF are both RETURN", {{"\r\n", 0}}, 0, {keys::kReturn, keys::kReturn}},
      {"BS and DEL as they are", {{"\b\x7f", 0}}, 0, {keys::kBackspace, keys::kDelete}},
      {"Ctrl+C is the break key", {{"1\x03", 0}}, 0, {"1", WayOut::Break}},
      {"other control bytes",
       {{std::string("\t\x1c\0", 3), 0}},
       0,
       {keys::kOther, keys::kOther, keys::kOther}},
      {"lone ESC before its time-out is held", {{"\x1b", 0}}, t - 1, {}},
      {"lone ESC after its time-out", {{"\x1b", 0}}, t, {keys::kEscape}},
      {"cursor key in one read", {{"\x1b[A", 0}}, 0, {keys::kOther}},
      {"cursor key split within the time-out", {{"\x1b", 0}, {"[B", t - 5}}, t - 5, {keys::kOther}},
      {"ESC, then a letter after the time-out",
       {{"\x1b", 0}, {"y", t + 1}},
       t + 1,
       {keys::kEscape, "y"}},
      {"function key with parameters", {{"\x1b[15~\x1b[1;5C", 0}}, 0, {keys::kOther, keys::kOther}},
      {"F12 is the screenshot key, other keys like it are not",
       {{"\x1b[24~\x1b[24;2~\x1b[23~\x1b[[L", 0}},
       0,
       {kScreenshot, keys::kOther, keys::kOther, keys::kOther}},
      {"F12 split over reads", {{"\x1b[2", 0}, {"4~", 5}}, 5, {kScreenshot}},
      {"SS3 keys", {{"\x1bOP\x1bOH", 0}}, 0, {keys::kOther, keys::kOther}},
      {"Linux console function key", {{"\x1b[[A", 0}}, 0, {keys::kOther}},
      {"ESC and a letter in one read (tmux, screen) are ESC, then the letter",
       {{"\x1bn\x1bY\x1b"
         "5\x1b\r",
         0}},
       0,
       {keys::kEscape, "n", keys::kEscape, "Y", keys::kEscape, "5", keys::kEscape, keys::kReturn}},
      {"ESC and a kana in one read", {{"\x1b\xe3\x81\x82", 0}}, 0, {keys::kEscape, SJ("あ")}},
      {"ESC and a character cut off waits for it",
       {{"\x1b\xe3", 0}, {"\x81\x82", 3}},
       3,
       {keys::kEscape, SJ("あ")}},
      {"ESC ESC is two ESC keys", {{"\x1b\x1b", 0}}, t, {keys::kEscape, keys::kEscape}},
      {"sequence cut short by its time-out", {{"\x1b[1;", 0}}, t, {keys::kOther}},
      {"sequence broken by a control byte", {{"\x1b[1\r", 0}}, 0, {keys::kOther, keys::kReturn}},
      {"kanji becomes Shift-JIS", {{"馬", 0}}, 0, {SJ("馬")}},
      {"wave dash", {{"〜", 0}}, 0, {"\x81\x60"}},
      {"half-width kana is one byte", {{"ｱ", 0}}, 0, {"\xb1"}},
      {"character split over reads", {{"\xe3\x81", 0}, {"\x82", 3}}, 3, {SJ("あ")}},
      {"no Shift-JIS form", {{"😀é", 0}}, 0, {keys::kUnconvertible, keys::kUnconvertible}},
      {"stray bytes", {{"\xff\x80", 0}}, 0, {keys::kUnconvertible, keys::kUnconvertible}},
      {"character cut off for good", {{"\xe3\x81", 0}}, t, {keys::kUnconvertible}},
      {"pasted line", {{"5.5\r", 0}}, 0, {"5", ".", "5", keys::kReturn}},
      {"Ctrl+U and Ctrl+W edit the line",
       {{"\x15\x17", 0}},
       0,
       {keys::kEraseLine, keys::kEraseWord}},
      {"Ctrl+L redraws, in order with the keys", {{"a\x0c\x0c", 0}}, 0, {"a", kRedraw, kRedraw}},
      {"full-width digits and letters are ASCII",
       {{"５ａＹ！～", 0}},
       0,
       {"5", "a", "Y", "!", "~"}},
      {"the ideographic space stays", {{"　", 0}}, 0, {"\x81\x40"}},
  };
  for (const DecoderCase& c : cases) EXPECT_EQ(decodeAll(c), c.expected) << c.name;
}

// Typed characters in a terminal set to EUC-JP or Shift-JIS.
TEST(KeyDecoder, TakesTheTerminalsCharacterSet) {
  const KeyDecoder::Millis t = KeyDecoder::kEscapeTimeout;
  struct Case {
    Charset charset;
    DecoderCase keys;
  };
  // A broken character must not swallow what follows: 0x94 then RETURN gives an unconvertible key
  // at once, without a time-out, because RETURN cannot continue it.
  const std::vector<Case> cases = {
      {Charset::EucJp, {"kanji", {{"\xC7\xCF", 0}}, 0, {SJ("馬")}}},
      {Charset::EucJp, {"half-width kana", {{"\x8E\xB1", 0}}, 0, {"\xB1"}}},
      {Charset::EucJp, {"full-width letters", {{"\xA3\xF9\xA3\xB5", 0}}, 0, {"y", "5"}}},
      {Charset::EucJp, {"JIS X 0212", {{"\x8F\xB0\xA1y", 0}}, 0, {keys::kUnconvertible, "y"}}},
      {Charset::EucJp, {"split over reads", {{"\xC7", 0}, {"\xCF", 3}}, 3, {SJ("馬")}}},
      {Charset::EucJp, {"cut off", {{"\xC7", 0}}, t, {keys::kUnconvertible}}},
      {Charset::EucJp,
       {"stray byte",
        {{"\xFF"
          "a",
          0}},
        0,
        {keys::kUnconvertible, "a"}}},
      {Charset::ShiftJis, {"kanji", {{"\x94\x6E", 0}}, 0, {SJ("馬")}}},
      {Charset::ShiftJis, {"half-width kana", {{"\xB1", 0}}, 0, {"\xB1"}}},
      {Charset::ShiftJis, {"full-width digit", {{"\x82\x54", 0}}, 0, {"5"}}},
      {Charset::ShiftJis, {"no character there", {{"\x85\x40", 0}}, 0, {keys::kUnconvertible}}},
      {Charset::ShiftJis,
       {"lead then ASCII control", {{"\x94\r", 0}}, 0, {keys::kUnconvertible, keys::kReturn}}},
      {Charset::ShiftJis, {"ESC and a kanji", {{"\x1b\x94\x6E", 0}}, 0, {keys::kEscape, SJ("馬")}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decodeAll(c.keys, c.charset), c.keys.expected)
        << static_cast<int>(c.charset) << ": " << c.keys.name;
}

TEST(KeyDecoder, DeadlineFollowsHeldBytes) {
  KeyDecoder d;
  EXPECT_FALSE(d.deadline());
  d.feed("\x1b", 100);
  EXPECT_EQ(d.deadline(), 100 + KeyDecoder::kEscapeTimeout);
  // A new ESC behind a finished sequence starts its own time-out.
  d.feed("[A\x1b", 120);
  // At 120 the first ESC has waited only 20 ms, so "[A" completes it. Decoding shortens the held
  // bytes from four to one, which restarts the clock: 120 + 40 = 160, not 140.
  EXPECT_EQ(d.deadline(), 120 + KeyDecoder::kEscapeTimeout);
  EXPECT_EQ(d.next(121), (ReadKey{KeyKind::Other, {}}));
  // The second ESC has been held for 1 ms here and must stay back.
  EXPECT_FALSE(d.next(121));
  EXPECT_EQ(d.next(120 + KeyDecoder::kEscapeTimeout), (ReadKey{KeyKind::Escape, {}}));
  EXPECT_FALSE(d.deadline());
}

}  // namespace
