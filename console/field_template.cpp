/*
 * Lays values out in fixed-width cells. formatFields walks the template from left to right, takes
 * the next value at each field mark and leaves the padding and cutting to numberField and
 * textField. Widths count bytes, which equal screen cells in Shift-JIS text.
 */
#include "console/field_template.h"

#include <cmath>
#include <cstdio>

#include "machine/sjis.h"

std::string numberField(float value, int width) {
  double whole = std::round(static_cast<double>(value));  // halves away from zero
  char buf[64];
  // A value such as -0.4 rounds to negative zero, which would print as "-0"; the test turns it
  // into plain 0.
  std::snprintf(buf, sizeof buf, "%.0f", whole == 0 ? 0.0 : whole);
  std::string digits = buf;
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string textField(std::string_view text, int width) {
  std::string out;
  auto w = static_cast<std::size_t>(width);
  for (std::size_t i = 0; i < text.size() && out.size() < w;) {
    // A lead byte at the very end has no partner and is copied as a single byte.
    bool dbl = sjis::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    if (dbl) {
      if (out.size() + 2 > w) {
        out += ' ';
        break;
      }
      out.append(text.substr(i, 2));
      i += 2;
    } else {
      out += text[i++];
    }
  }
  out.resize(w, ' ');
  return out;
}

std::string formatFields(std::string_view tmpl, std::initializer_list<FieldValue> values) {
  std::string out;
  auto next = values.begin();
  // When the values run out this gives null, which the readers below turn into 0 or an empty text.
  auto take = [&]() -> const FieldValue* { return next == values.end() ? nullptr : &*next++; };
  auto asNumber = [](const FieldValue* v) {
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
  };
  auto asText = [](const FieldValue* v) {
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
  };
  for (std::size_t i = 0; i < tmpl.size();) {
    char c = tmpl[i];
    if (c == '#') {
      std::size_t j = i;
      while (j < tmpl.size() && tmpl[j] == '#') ++j;
      out += numberField(asNumber(take()), static_cast<int>(j - i));
      i = j;
    } else if (c == '&') {
      std::size_t j = i + 1;
      while (j < tmpl.size() && tmpl[j] == ' ') ++j;
      if (j < tmpl.size() && tmpl[j] == '&') {
        out += textField(asText(take()), static_cast<int>(j - i + 1));
        i = j + 1;
      } else {
        // Without a closing "&" the mark is a one-cell field, and the blanks after it are copied
        // as they stand.
        out += textField(asText(take()), 1);
        ++i;
      }
    } else if (c == '@') {
      out += asText(take());
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}
