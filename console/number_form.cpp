/*
 * Turns a float into its shortest form of at most seven significant digits. The digits and the
 * decimal exponent are taken from a long expansion, rounded by hand and stripped of end zeros, and
 * their positions then decide between plain and E notation.
 */
#include "console/number_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string plainNumber(float value) {
  std::string out = (value < 0) ? "-" : " ";
  double magnitude = std::fabs(static_cast<double>(value));
  if (std::isinf(magnitude) || std::isnan(magnitude)) {
    out += std::isnan(magnitude) ? "NaN" : "Inf";
    return out + " ";
  }
  if (magnitude == 0) return out + "0 ";

  // The exact decimal expansion, far enough to see the 8th significant digit.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.40e", magnitude);
  std::string digits;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);

  // Cut after the 7th digit, rounding up when the first digit dropped is 5 or more.
  bool up = digits[7] >= '5';
  digits.resize(7);
  if (up) {
    // Carries the rounding leftwards through nines. If all seven were nines they become 1 and
    // zeros, and the exponent grows: 0.00000001f is stored just below 1E-08 and prints as 1E-08.
    int i = 6;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  int d = static_cast<int>(digits.size());
  // The power of ten of the last digit: 12.5 has digits 125 and exponent 1, so it is -1.
  int lastPower = exponent - (d - 1);
  if (lastPower >= -7 && lastPower <= 7 && lastPower + d <= 7) {
    if (lastPower >= 0) {
      out += digits + std::string(static_cast<std::size_t>(lastPower), '0');
    } else if (exponent >= 0) {
      auto whole = static_cast<std::size_t>(exponent + 1);
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
      // For .05 the exponent is -2, which puts one zero after the point.
      out += "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (d > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
  }
  return out + " ";
}
