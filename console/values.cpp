/*
 * Reads numbers from typed text and offers whole-number rounding and upper-casing. numericValue
 * and isSingleNumber share scanNumber, so they agree on what a number is; the first ignores
 * whatever follows it, the second allows only blanks there.
 */
#include "console/values.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "machine/sjis.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number that starts at text[i] (0 when none), and its text in
// a form strtod reads.
std::size_t scanNumber(std::string_view text, std::size_t i, std::string& out) {
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) out += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    out += text[i++];
    while (i < text.size() && isDigit(text[i])) out += text[i++], ++digits;
  }
  // A sign or a point alone is no number; the text gathered so far is dropped.
  if (digits == 0) {
    out.clear();
    return 0;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    // The exponent letter is always written as e, because strtod does not know D. Without digits
    // the exponent is left unread, so 3e has length 1 and isSingleNumber refuses it.
    std::string exp = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
    std::size_t expDigits = 0;
    while (j < text.size() && isDigit(text[j])) exp += text[j++], ++expDigits;
    if (expDigits > 0) {
      out += exp;
      i = j;
    }
  }
  return i - start;
}

float toFloat(const std::string& number) {
  double d = std::strtod(number.c_str(), nullptr);
  // Values beyond the float range become infinity here, since converting them directly is
  // undefined.
  if (d > FLT_MAX) return HUGE_VALF;
  if (d < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(d);
}

}  // namespace

float numericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (scanNumber(text, i, number) == 0) return 0.0f;
  return toFloat(number);
}

bool isSingleNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // A blank line passes, and numericValue reads it as 0.
  if (i == text.size()) return true;
  std::string number;
  std::size_t len = scanNumber(text, i, number);
  if (len == 0) return false;
  for (i += len; i < text.size(); ++i)
    if (text[i] != ' ') return false;
  return true;
}

int roundToWhole(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);
  // Limits the result before the cast, which is undefined outside the int range.
  if (r > INT_MAX) return INT_MAX;
  if (r < INT_MIN) return INT_MIN;
  return static_cast<int>(r);
}

std::string upperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    // Both bytes of a pair are copied unchanged, as a trail byte can equal a small letter: ア is
    // 0x83 0x61.
    if (sjis::isLeadByte(b) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else {
      out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : text[i];
    }
  }
  return out;
}
