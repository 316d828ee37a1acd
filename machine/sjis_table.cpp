/*
 * Converts single characters between Unicode and Shift-JIS codes through the tables. Decoding
 * indexes the arrays directly; encoding does a binary search in a list that the first call builds
 * from those same arrays and then corrects with the exceptions. Both directions rest on one
 * numbering of the two-byte codes, so twoByteIndex() must stay the inverse of leadOf() and
 * trailOf(). A result of 0 means no counterpart.
 */
#include "machine/sjis_table.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sjis {
namespace {

// Index of a two-byte code in the two-byte table, or -1 outside it.
int twoByteIndex(unsigned code) {
  // Example: 0x82A0 has lead 1 and trail 0xA0 - 0x80 + 63 = 95, so its index is 1 * 188 + 95 =
  // 283.
  unsigned lead = code >> 8, trail = code & 0xFF;
  int l = lead >= 0x81 && lead <= 0x9F   ? static_cast<int>(lead - 0x81)
          : lead >= 0xE0 && lead <= 0xFC ? static_cast<int>(lead - 0xE0 + 31)
                                         : -1;
  // 0x7F is no trail byte, so 0x7E is 62 and 0x80 follows as 63.
  int t = trail >= 0x40 && trail <= 0x7E   ? static_cast<int>(trail - 0x40)
          : trail >= 0x80 && trail <= 0xFC ? static_cast<int>(trail - 0x80 + 63)
                                           : -1;
  return l < 0 || t < 0 ? -1 : l * table::kTrailCount + t;
}

unsigned leadOf(int index) {
  return index < 31 ? 0x81u + static_cast<unsigned>(index)
                    : 0xE0u + static_cast<unsigned>(index - 31);
}
unsigned trailOf(int index) {
  return index < 63 ? 0x40u + static_cast<unsigned>(index)
                    : 0x80u + static_cast<unsigned>(index - 63);
}

char32_t twoByteCharacter(int index) {
  return static_cast<char32_t>(table::kTwoByteHigh[index] << 8 | table::kTwoByteLow[index]);
}

using Encoding = std::vector<std::pair<char32_t, unsigned>>;  // sorted by character

// Every character's code: the lowest code that decodes to it, then the
// exceptions over that.
Encoding makeEncoding() {
  Encoding e;
  e.reserve(table::kLeadCount * table::kTrailCount);
  // One-byte codes go in first, then two-byte codes ascending, so the stable sort leaves equal
  // characters in code order.
  for (unsigned b = 0x80; b <= 0xFF; ++b)
    if (char32_t c = table::kOneByte[b - 0x80]) e.emplace_back(c, b);
  for (int l = 0; l < table::kLeadCount; ++l)
    for (int t = 0; t < table::kTrailCount; ++t)
      if (char32_t c = twoByteCharacter(l * table::kTrailCount + t))
        e.emplace_back(c, leadOf(l) << 8 | trailOf(t));
  // Stable, so that the lowest code of a character comes first.
  std::stable_sort(e.begin(), e.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // unique keeps the first of each run, which is the lowest code.
  e.erase(std::unique(e.begin(), e.end(),
                      [](const auto& a, const auto& b) { return a.first == b.first; }),
          e.end());
  for (std::size_t i = 0; i < table::kEncodingExceptionCount; ++i) {
    char32_t c = table::kEncodingExceptions[2 * i];
    unsigned code = table::kEncodingExceptions[2 * i + 1];
    auto it = std::lower_bound(e.begin(), e.end(), c,
                               [](const auto& entry, char32_t key) { return entry.first < key; });
    // Inserting at the lower bound keeps the list sorted for the next search.
    if (it != e.end() && it->first == c)
      it->second = code;
    else
      e.emplace(it, c, code);
  }
  return e;
}

}  // namespace

char32_t decodeCode(unsigned code) {
  if (code >= 0x80 && code <= 0xFF) return table::kOneByte[code - 0x80];
  int i = twoByteIndex(code);
  return i < 0 ? 0 : twoByteCharacter(i);
}

unsigned encodeCharacter(char32_t c) {
  // Tested before the list, so a dropped character never reaches it; both ends of a range belong
  // to it.
  for (std::size_t i = 0; i < table::kDroppedRangeCount; ++i)
    if (c >= table::kDropped[2 * i] && c <= table::kDropped[2 * i + 1]) return kDropped;
  static const Encoding encoding = makeEncoding();
  auto it = std::lower_bound(encoding.begin(), encoding.end(), c,
                             [](const auto& entry, char32_t key) { return entry.first < key; });
  // An exception stored with code 0 gives the same result as a character not found.
  return it != encoding.end() && it->first == c ? it->second : 0;
}

}  // namespace sjis
