// Turns the bytes a terminal sends into the kinds of key of
// machine/key_table.h, which says what each does. Pure: the caller says when
// the bytes arrived, so a lone ESC is told apart from the start of an escape
// sequence by time alone.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "machine/key_table.h"
#include "terminal/charset.h"

class KeyDecoder {
 public:
  using Millis = std::int64_t;

  // Typed characters arrive in the terminal's character set.
  explicit KeyDecoder(Charset charset = Charset::Utf8) : charset_(charset) {}

  // An ESC with nothing after it for this long is the ESC key.
  static constexpr Millis kEscapeTimeout = 40;

  // Bytes read from the terminal at time `now` (milliseconds, any origin).
  void feed(std::string_view bytes, Millis now);

  // The next whole key at time `now`, if there is one.
  std::optional<ReadKey> next(Millis now);
  // True when next(now) would give a key.
  bool ready(Millis now);

  // When the bytes held back (an ESC, a cut-off sequence or character) turn
  // into a key if nothing follows; nothing when none are held back.
  std::optional<Millis> deadline() const;

  // Forgets every key and byte not yet taken.
  void clear();

 private:
  void decode(bool timedOut, Millis now);
  // Decodes one key from the front of pending_; false when more bytes are
  // needed to tell.
  bool decodeOne(bool timedOut);

  Charset charset_;
  std::string pending_;
  Millis pendingSince_ = 0;
  std::deque<ReadKey> keys_;
};
