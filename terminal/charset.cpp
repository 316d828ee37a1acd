/*
 * Finds the terminal's character set from the locale and converts between it and the program's
 * Shift-JIS. localeCharset gathers what the C library and environment say, and decideCharset
 * judges it without touching either. Output goes through appendShiftJis; typed bytes are measured
 * by typedLength, tested by continuesCharacter and turned into UTF-8 by typedAsUtf8. EUC-JP shares
 * its row and cell numbers with Shift-JIS, so both directions are plain arithmetic.
 */
#include "terminal/charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "machine/sjis.h"
#include "machine/utf8.h"

namespace {

// Drops dots as well, so "ANSI_X3.4-1968" becomes "ansix341968". Letters are lowered by
// arithmetic, which does not depend on the locale in force.
std::string normalised(std::string_view name) {
  std::string out;
  for (char ch : name) {
    if (ch == '-' || ch == '_' || ch == '.') continue;
    out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  return out;
}

bool isAscii(std::string_view codeset) {
  const std::string n = normalised(codeset);
  return n == "ansix341968" || n == "ascii" || n == "usascii";
}

// "〓" in EUC-JP (a Shift-JIS character missing from it).
constexpr std::string_view kMissingEuc = "\xA2\xAE";

}  // namespace

std::optional<Charset> charsetNamed(std::string_view codeset) {
  const std::string n = normalised(codeset);
  if (n == "utf8") return Charset::Utf8;
  if (n == "eucjp" || n == "ujis" || n == "eucjpms" || n == "cp51932") return Charset::EucJp;
  if (n == "sjis" || n == "shiftjis" || n == "cp932" || n == "windows31j" || n == "mskanji" ||
      n == "pck")
    return Charset::ShiftJis;
  return std::nullopt;
}

// An empty charset in the result means the codeset is known by name but not supported; the name is
// kept for the message. An ASCII codeset counts as UTF-8 only on the installed path.
LocaleCharset decideCharset(bool installed, std::string_view codeset, std::string_view localeName) {
  if (installed) {
    if (auto c = charsetNamed(codeset)) return {c, std::string(codeset)};
    // The C and POSIX locales name plain ASCII.
    if (isAscii(codeset)) return {Charset::Utf8, std::string(codeset)};
    return {std::nullopt, std::string(codeset)};
  }
  // Not installed here: the name's codeset, between the dot and a modifier.
  const std::size_t dot = localeName.find('.');
  if (dot == std::string_view::npos) {
    // A bare Japanese locale is EUC-JP, as the C library defines it; any
    // other falls back to the C locale.
    const bool japanese = localeName.substr(0, 2) == "ja";
    return {japanese ? Charset::EucJp : Charset::Utf8, std::string(localeName)};
  }
  std::string_view named = localeName.substr(dot + 1);
  // "ja_JP.eucJP@x" leaves "eucJP"; without an "@" find gives npos and the whole rest is kept.
  named = named.substr(0, named.find('@'));
  if (auto c = charsetNamed(named)) return {c, std::string(named)};
  return {std::nullopt, std::string(named)};
}

LocaleCharset localeCharset() {
  // Must come before nl_langinfo, which reports on the locale currently set.
  const bool installed = std::setlocale(LC_CTYPE, "") != nullptr;
  std::string name;
  // The order in which the C library itself consults them; an empty value counts as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  return decideCharset(installed, installed ? nl_langinfo(CODESET) : "", name);
}

// Example: 0x88 0x9F has pair 7, so rows 15 and 16; the trail byte picks row 16, cell 1, which
// gives 0xB0A1. Lead bytes above 0xEF would pass row 94, the last one.
std::optional<std::uint16_t> eucFromShiftJis(unsigned char lead, unsigned char trail) {
  if (!sjis::isLeadByte(lead) || !sjis::isTrailByte(trail) || lead > 0xEF) return std::nullopt;
  // Each lead byte covers two rows of 94 cells: the odd row with trail
  // bytes 0x40 to 0x9E (0x7F left out), the even row with 0x9F to 0xFC.
  const int pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
  int row = 2 * pair + 1;
  int cell = 0;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x9F + 1;
  } else {
    // The gap at 0x7F is closed here: 0x7E is cell 63 and 0x80 is cell 64.
    cell = trail - 0x40 + 1 - (trail > 0x7F ? 1 : 0);
  }
  return static_cast<std::uint16_t>(((row + 0xA0) << 8) | (cell + 0xA0));
}

// The inverse: 0xB0A1 is row 16, cell 1, so pair 7 and an even row, which gives 0x88 0x9F. From
// pair 31 on the lead bytes resume at 0xE0, past the half-width kana.
std::optional<std::uint16_t> shiftJisFromEuc(unsigned char first, unsigned char second) {
  if (first < 0xA1 || first > 0xFE || second < 0xA1 || second > 0xFE) return std::nullopt;
  const int row = first - 0xA0;
  const int cell = second - 0xA0;
  const int pair = (row - 1) / 2;
  const int lead = pair < 31 ? 0x81 + pair : 0xC1 + pair;
  if (lead > 0xEF) return std::nullopt;
  int trail = 0;
  if (row % 2 == 1) {
    trail = 0x40 + cell - 1;
    if (trail >= 0x7F) ++trail;
  } else {
    trail = 0x9F + cell - 1;
  }
  return static_cast<std::uint16_t>((lead << 8) | trail);
}

void appendShiftJis(std::string& out, std::string_view text, Charset charset) {
  if (charset == Charset::Utf8) {
    out += sjis::toUtf8(text);
    return;
  }
  if (charset == Charset::ShiftJis) {
    out += text;
    return;
  }
  // Only EUC-JP reaches this loop. A lead byte at the very end of the text has no partner and
  // becomes "?".
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (sjis::isHalfWidthKana(b)) {
      // EUC-JP marks a half-width kana with this prefix and keeps the Shift-JIS byte after it.
      out += '\x8E';
      out += static_cast<char>(b);
    } else if (sjis::isLeadByte(b) && i + 1 < text.size()) {
      const auto euc = eucFromShiftJis(b, static_cast<unsigned char>(text[i + 1]));
      if (euc) {
        out += static_cast<char>(*euc >> 8);
        out += static_cast<char>(*euc & 0xFF);
      } else {
        out += kMissingEuc;
      }
      // Skips the trail byte even when the character was missing, or it would be read as a
      // character of its own.
      ++i;
    } else {
      out += '?';
    }
  }
}

std::size_t typedLength(unsigned char lead, Charset charset) {
  if (lead < 0x80) return 1;
  switch (charset) {
    case Charset::Utf8:
      return utf8::sequenceLength(lead);
    case Charset::EucJp:
      if (lead == 0x8E) return 2;  // half-width kana
      if (lead == 0x8F) return 3;  // JIS X 0212, which Shift-JIS lacks
      return lead >= 0xA1 && lead <= 0xFE ? 2 : 0;
    case Charset::ShiftJis:
      if (sjis::isHalfWidthKana(lead)) return 1;
      return sjis::isLeadByte(lead) ? 2 : 0;
  }
  return 0;
}

bool continuesCharacter(unsigned char b, Charset charset) {
  switch (charset) {
    case Charset::Utf8:
      return utf8::isContinuation(b);
    case Charset::EucJp:
      return b >= 0xA1 && b <= 0xFE;
    case Charset::ShiftJis:
      return sjis::isTrailByte(b);
  }
  return false;
}

std::string typedAsUtf8(std::string_view bytes, Charset charset) {
  // The bytes must be exactly one character long by their lead byte; a partial or overlong
  // sequence gives an empty result.
  if (bytes.empty() || typedLength(static_cast<unsigned char>(bytes[0]), charset) != bytes.size())
    return {};
  if (charset == Charset::Utf8) return std::string(bytes);
  std::string sj;
  if (charset == Charset::ShiftJis) {
    sj = std::string(bytes);
  } else if (bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) == 0x8E) {
    if (!sjis::isHalfWidthKana(static_cast<unsigned char>(bytes[1]))) return {};
    sj = std::string(1, bytes[1]);
  } else if (bytes.size() == 2) {
    const auto code =
        shiftJisFromEuc(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
    if (!code) return {};
    sj = {static_cast<char>(*code >> 8), static_cast<char>(*code & 0xFF)};
  } else {
    // Three-byte EUC-JP characters end here, having no Shift-JIS form.
    return {};
  }
  // The length check looked at the lead byte only, so a typed Shift-JIS pair still needs its
  // second byte tested.
  if (sj.size() == 2 && !sjis::isTrailByte(static_cast<unsigned char>(sj[1]))) return {};
  std::string utf8 = sjis::toUtf8(sj);
  // A code without a character converts to "?".
  return utf8 == "?" ? std::string() : utf8;
}
