#include "terminal/key_decoder.h"

#include "machine/typed_key.h"

namespace {

constexpr char kEsc = '\x1b';

bool isFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool isSequenceByte(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// The length of the escape sequence at the front of `s` (which starts with
// ESC), or 0 when it is not complete yet.
std::size_t sequenceLength(std::string_view s) {
  if (s.size() < 2) return 0;
  const auto second = static_cast<unsigned char>(s[1]);
  if (second == '[') {
    // The Linux console's function keys: ESC [ [ A.
    if (s.size() >= 3 && s[2] == '[') return s.size() >= 4 ? 4 : 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
      const auto b = static_cast<unsigned char>(s[i]);
      if (isFinalByte(b)) return i + 1;
      // Anything else cuts the sequence short; the byte is a key of its own.
      if (!isSequenceByte(b)) return i;
    }
    return 0;
  }
  if (second == 'O') return s.size() >= 3 ? 3 : 0;
  return 0;
}

// Whether an escape sequence starts with the ESC at the front of `s`: CSI
// or SS3. Anything else after an ESC, even in the same read (tmux and GNU
// screen hold a lone ESC and pass it on with the next key), is the ESC key,
// then a key of its own.
bool startsSequence(std::string_view s) { return s.size() >= 2 && (s[1] == '[' || s[1] == 'O'); }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Millis now) {
  if (bytes.empty()) return;
  // Bytes held back too long were whole keys before these arrived.
  if (!pending_.empty() && now - pendingSince_ >= kEscapeTimeout) decode(true, now);
  if (pending_.empty()) pendingSince_ = now;
  pending_.append(bytes);
  decode(false, now);
}

bool KeyDecoder::ready(Millis now) {
  if (!pending_.empty() && now - pendingSince_ >= kEscapeTimeout) decode(true, now);
  return !keys_.empty();
}

std::optional<ReadKey> KeyDecoder::next(Millis now) {
  if (!ready(now)) return std::nullopt;
  ReadKey k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

std::optional<KeyDecoder::Millis> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + kEscapeTimeout;
}

void KeyDecoder::clear() {
  pending_.clear();
  keys_.clear();
}

void KeyDecoder::decode(bool timedOut, Millis now) {
  const std::size_t before = pending_.size();
  while (!pending_.empty() && decodeOne(timedOut)) {
  }
  // What is left began with the newest bytes.
  if (pending_.size() != before) pendingSince_ = now;
}

bool KeyDecoder::decodeOne(bool timedOut) {
  const auto b = static_cast<unsigned char>(pending_[0]);
  std::size_t used = 1;
  auto kind = [this](KeyKind k) { keys_.push_back({k, {}}); };
  auto character = [this](std::string utf8) {
    keys_.push_back({KeyKind::Character, std::move(utf8)});
  };
  if (b == kEsc) {
    if (pending_.size() >= 2 && !startsSequence(pending_)) {
      kind(KeyKind::Escape);
    } else if (std::size_t n = sequenceLength(pending_); n > 0) {
      const bool f12 = std::string_view(pending_).substr(0, n) == "\x1b[24~";
      kind(f12 ? KeyKind::F12 : KeyKind::Other);
      used = n;
    } else if (!timedOut) {
      return false;
    } else {
      // Timed out: a lone ESC is the key, a cut-off sequence is some key.
      kind(pending_.size() == 1 ? KeyKind::Escape : KeyKind::Other);
      used = pending_.size();
    }
  } else if (b == '\r' || b == '\n') {
    kind(KeyKind::Return);
  } else if (b == '\b') {
    kind(KeyKind::Backspace);
  } else if (b == 0x7F) {
    kind(KeyKind::Delete);
  } else if (b >= 0x01 && b <= 0x1A) {
    // Ctrl and a letter.
    kind(controlKind(static_cast<char>('a' + b - 1)));
  } else if (b < 0x20) {
    kind(KeyKind::Other);
  } else if (b < 0x80) {
    character(std::string(1, static_cast<char>(b)));
  } else if (std::size_t len = typedLength(b, charset_); len == 0) {
    // No character starts with this byte: one without a form.
    character(std::string(1, static_cast<char>(b)));
  } else {
    // A cut-off character waits for its remaining bytes, like an ESC.
    std::size_t have = 1;
    while (have < len && have < pending_.size() &&
           continuesCharacter(static_cast<unsigned char>(pending_[have]), charset_))
      ++have;
    if (have < len && have == pending_.size() && !timedOut) return false;
    if (have < len) {
      // Cut off: no whole character, so none with a form.
      character({});
      used = have;
    } else {
      // Empty when the terminal's bytes are no character: none with a form.
      character(typedAsUtf8(std::string_view(pending_).substr(0, len), charset_));
      used = len;
    }
  }
  pending_.erase(0, used);
  return true;
}
