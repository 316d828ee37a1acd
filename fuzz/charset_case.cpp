#include "fuzz/charset_case.h"

#include <string_view>

#include "machine/key.h"
#include "machine/sjis.h"
#include "machine/typed_key.h"
#include "machine/utf8.h"
#include "terminal/charset.h"

namespace {

// What the terminal shows for a character the set cannot: "〓".
const std::string kMissingUtf8 = "\u3013";

// One character of the set as UTF-8. ASCII is itself in every set, as the
// terminal's readers take it before they convert the rest.
std::string utf8Of(const std::string& c, Charset charset) {
  return c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80 ? c : typedAsUtf8(c, charset);
}

// The shown text's characters, each sent to the terminal: one whole
// character of the set, showing the same character or "〓".
std::string shownProblem(std::string_view bytes, Charset charset) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const std::size_t len = sjis::isLeadByte(b) && i + 1 < bytes.size() &&
                                    sjis::isTrailByte(static_cast<unsigned char>(bytes[i + 1]))
                                ? 2
                                : 1;
    const std::string_view c = bytes.substr(i, len);
    i += len;
    // The screen holds whole characters only: a pair without one shows as
    // blanks.
    if (!keys::isPrintable(c) || (c.size() == 2 && sjis::toUtf8(c) == "?")) continue;
    std::string out;
    appendShiftJis(out, c, charset);
    if (out.empty()) return "a shown character sent as nothing";
    if (typedLength(static_cast<unsigned char>(out[0]), charset) != out.size())
      return "a shown character sent as other than one character of the set";
    const std::string back = utf8Of(out, charset);
    if (back != sjis::toUtf8(c) && back != kMissingUtf8)
      return "a shown character arrives as another one";
  }
  return {};
}

// The typed bytes' characters as keys: a key with a Shift-JIS form, sent
// back to the terminal and typed again, is the same key.
std::string typedProblem(std::string_view bytes, Charset charset) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len =
        std::max<std::size_t>(typedLength(static_cast<unsigned char>(bytes[i]), charset), 1);
    const std::string_view typed = bytes.substr(i, len);
    i += len;
    const std::string utf8 = typedAsUtf8(typed, charset);
    if (utf8.empty()) continue;
    if (utf8::sequenceLength(static_cast<unsigned char>(utf8[0])) != utf8.size())
      return "a typed character as other than one UTF-8 character";
    const Key key = keys::fromTypedCharacter(utf8);
    if (!keys::isPrintable(key)) continue;
    std::string sent;
    appendShiftJis(sent, key, charset);
    const std::string again = utf8Of(sent, charset);
    if (again == kMissingUtf8) continue;
    // Full-width ASCII typed is the ASCII key: a character shown full-width
    // (－ for the minus sign) typed again is its ASCII one.
    const Key retyped = keys::fromTypedCharacter(again);
    const bool folded = retyped.size() == 1 && again.size() == 3 &&
                        keys::fromTypedCharacter(sjis::toUtf8(key)) == retyped;
    if (retyped != key && !folded) return "a typed key sent back and typed again is another key";
  }
  return {};
}

std::string eucProblem(std::string_view bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    if (auto euc = eucFromShiftJis(a, b)) {
      const int first = *euc >> 8, second = *euc & 0xFF;
      if (first < 0xA1 || first > 0xFE || second < 0xA1 || second > 0xFE)
        return "an EUC-JP pair outside its rows and cells";
      auto back =
          shiftJisFromEuc(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
      if (!back || *back != (a << 8 | b)) return "Shift-JIS to EUC-JP and back is another pair";
    }
    if (auto sj = shiftJisFromEuc(a, b)) {
      auto back =
          eucFromShiftJis(static_cast<unsigned char>(*sj >> 8), static_cast<unsigned char>(*sj));
      if (!back || *back != (a << 8 | b)) return "EUC-JP to Shift-JIS and back is another pair";
    }
  }
  return {};
}

std::string localeProblem(std::string_view bytes, bool installed) {
  const std::size_t cut = bytes.size() / 2;
  const std::string_view codeset = bytes.substr(0, cut);
  const std::string_view name = bytes.substr(cut);
  const LocaleCharset decided = decideCharset(installed, codeset, name);
  if (installed) {
    if (decided.codeset != codeset) return "the locale's codeset not named as it stands";
    if (charsetNamed(codeset) && decided.charset != charsetNamed(codeset))
      return "a known codeset gives another character set";
  } else if (name.find(decided.codeset) == std::string_view::npos) {
    return "the codeset named is not the locale name's";
  }
  return {};
}

}  // namespace

std::string runCharsetCase(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const auto charset = static_cast<Charset>(data[0] % 3);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (std::string p = shownProblem(bytes, charset); !p.empty()) return p;
  if (std::string p = typedProblem(bytes, charset); !p.empty()) return p;
  if (std::string p = eucProblem(bytes); !p.empty()) return p;
  return localeProblem(bytes, data[0] & 4);
}
