#include "terminal/key_decoder.h"

#include "machine/typed_key.h"

namespace {

constexpr unsigned char kCtrlL = 0x0C;
constexpr unsigned char kCtrlU = 0x15;
constexpr unsigned char kCtrlW = 0x17;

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

std::optional<Key> KeyDecoder::next(Millis now) {
  if (!ready(now)) return std::nullopt;
  Key k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

const Key* KeyDecoder::peek(Millis now) { return ready(now) ? &keys_.front() : nullptr; }

std::optional<KeyDecoder::Millis> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + kEscapeTimeout;
}

void KeyDecoder::clear() {
  pending_.clear();
  keys_.clear();
}

bool KeyDecoder::takeRepaint() {
  const bool wanted = repaint_;
  repaint_ = false;
  return wanted;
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
  if (b == kEsc) {
    if (pending_.size() >= 2 && !startsSequence(pending_)) {
      keys_.push_back(keys::kEscape);
    } else if (std::size_t n = sequenceLength(pending_); n > 0) {
      const bool f12 = std::string_view(pending_).substr(0, n) == "\x1b[24~";
      keys_.push_back(f12 ? kScreenshotKey : keys::kOther);
      used = n;
    } else if (!timedOut) {
      return false;
    } else {
      // Timed out: a lone ESC is the key, a cut-off sequence is some key.
      keys_.push_back(pending_.size() == 1 ? keys::kEscape : keys::kOther);
      used = pending_.size();
    }
  } else if (b == 3) {
    keys_.push_back(keys::kBreak);
  } else if (b == '\r' || b == '\n') {
    keys_.push_back(keys::kReturn);
  } else if (b == '\b') {
    keys_.push_back(keys::kBackspace);
  } else if (b == 0x7F) {
    keys_.push_back(keys::kDelete);
  } else if (b == kCtrlL) {
    repaint_ = true;
  } else if (b == kCtrlU) {
    keys_.push_back(keys::kEraseLine);
  } else if (b == kCtrlW) {
    keys_.push_back(keys::kEraseWord);
  } else if (b < 0x20) {
    keys_.push_back(keys::kOther);
  } else if (b < 0x80) {
    keys_.push_back(Key(1, static_cast<char>(b)));
  } else if (std::size_t len = typedLength(b, charset_); len == 0) {
    keys_.push_back(keys::kUnconvertible);
  } else {
    // A cut-off character waits for its remaining bytes, like an ESC.
    std::size_t have = 1;
    while (have < len && have < pending_.size() &&
           continuesCharacter(static_cast<unsigned char>(pending_[have]), charset_))
      ++have;
    if (have < len && have == pending_.size() && !timedOut) return false;
    if (have < len) {
      keys_.push_back(keys::kUnconvertible);
      used = have;
    } else {
      const std::string utf8 = typedAsUtf8(std::string_view(pending_).substr(0, len), charset_);
      keys_.push_back(utf8.empty() ? keys::kUnconvertible : keys::fromTypedCharacter(utf8));
      used = len;
    }
  }
  pending_.erase(0, used);
  return true;
}
