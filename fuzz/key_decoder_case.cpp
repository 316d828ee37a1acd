#include "fuzz/key_decoder_case.h"

#include <string_view>
#include <vector>

#include "fuzz/known_keys.h"
#include "terminal/key_decoder.h"

namespace {

// Stands for a key the front-end takes itself (F12, Ctrl+L).
const Key kFrontendsOwn{"\0own", 4};

bool isKnownKey(const KeyOrWayOut& k) {
  return ::isKnownKey(
      k, {keys::kReturn, keys::kEscape, keys::kBackspace, keys::kDelete, keys::kOther,
          keys::kUnconvertible, WayOut::Break, keys::kEraseLine, keys::kEraseWord, kFrontendsOwn});
}

// Every key the decoder gives at `now`, as the key table takes it.
void drain(KeyDecoder& d, KeyDecoder::Millis now, std::vector<KeyOrWayOut>& out) {
  while (auto k = d.next(now)) {
    const KeyMeaning m = meaningOf(*k);
    out.push_back(m.use == KeyUse::Program ? m.key : kFrontendsOwn);
  }
}

}  // namespace

std::string runKeyDecoderCase(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::size_t chunk = 1 + data[0] % 7;
  const KeyDecoder::Millis gap = (data[0] >> 3) % 4 * 20;  // 0, 20, 40 or 60 ms
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const KeyDecoder::Millis late = 10 * KeyDecoder::kEscapeTimeout;
  // Bits 5 and 6 choose the terminal's character set.
  const auto charset = static_cast<Charset>(((data[0] >> 5) & 3) % 3);

  // All at once, then cut into reads at the same moment: the same keys.
  KeyDecoder whole(charset);
  whole.feed(bytes, 0);
  std::vector<KeyOrWayOut> atOnce;
  drain(whole, 0, atOnce);
  drain(whole, late, atOnce);
  if (whole.deadline()) return "bytes held back after the time-out";

  KeyDecoder cut(charset);
  std::vector<KeyOrWayOut> inPieces;
  for (std::size_t i = 0; i < bytes.size(); i += chunk) {
    cut.feed(bytes.substr(i, chunk), 0);
    if (data[0] & 0x80) drain(cut, 0, inPieces);
  }
  drain(cut, 0, inPieces);
  drain(cut, late, inPieces);
  if (inPieces != atOnce) return "keys depend on how the bytes were cut";

  // Reads spread over time, as a slow line or a person would send them.
  KeyDecoder slow(charset);
  std::vector<KeyOrWayOut> spread;
  KeyDecoder::Millis now = 0;
  for (std::size_t i = 0; i < bytes.size(); i += chunk, now += gap) {
    slow.feed(bytes.substr(i, chunk), now);
    drain(slow, now, spread);
    if (auto d = slow.deadline(); d && *d > now + KeyDecoder::kEscapeTimeout)
      return "deadline beyond the time-out";
  }
  drain(slow, now + late, spread);
  if (slow.deadline()) return "bytes held back after the time-out";

  for (const std::vector<KeyOrWayOut>* list : {&atOnce, &spread}) {
    if (list->size() > bytes.size()) return "more keys than bytes";
    for (const KeyOrWayOut& k : *list)
      if (!isKnownKey(k)) return "a key the program does not know";
  }
  return {};
}
