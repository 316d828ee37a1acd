/*
 * Runs the same bytes through the program's sjis functions and through iconv, in both directions,
 * and reports the first difference. Each direction has one converter, opened on first use and kept
 * for the process. To UTF-8 the iconv side goes character by character, so a bad one costs a
 * single '?'; from UTF-8 it converts the whole text or nothing.
 */
#include "fuzz/sjis_case.h"

#include <iconv.h>

#include "machine/sjis.h"

namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  std::optional<std::string> convert(std::string_view in) const {
    // Puts the shared converter back in its initial state, whatever an earlier, perhaps failed,
    // call left.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 8, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
      return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string iconvToUtf8(std::string_view text) {
  static const Iconv fromSjis("UTF-8", "CP932");
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = sjis::isLeadByte(b) ? 2 : 1;
    // Only the lead byte is dropped, so the byte after it is read afresh: 0x81 0x20 gives '?' and
    // a space.
    if (len == 2 &&
        (i + 1 >= text.size() || !sjis::isTrailByte(static_cast<unsigned char>(text[i + 1])))) {
      out += '?';
      ++i;
      continue;
    }
    std::string_view ch = text.substr(i, len);
    if (ch == "\x81\x60") {
      out += "\xE3\x80\x9C";
    } else if (auto u = fromSjis.convert(ch)) {
      out += *u;
    } else {
      out += '?';
    }
    i += len;
  }
  return out;
}

std::optional<std::string> iconvFromUtf8(std::string_view utf8) {
  static const Iconv toSjis("CP932", "UTF-8");
  return toSjis.convert(utf8);
}

std::string runSjisCase(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string shown = sjis::toUtf8(bytes);
  if (shown != iconvToUtf8(bytes)) return "Shift-JIS to UTF-8 differs from the C library";
  if (!sjis::fromUtf8(shown)) return "a shown text does not convert back to Shift-JIS";
  if (sjis::fromUtf8(bytes) != iconvFromUtf8(bytes))
    return "UTF-8 to Shift-JIS differs from the C library";
  return {};
}
