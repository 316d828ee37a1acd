#include "machine/sjis.h"

#include <iconv.h>

#include <stdexcept>

namespace sjis {
namespace {

// A conversion descriptor opened once per thread and direction.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// One conversion through iconv; nothing on any error.
std::optional<std::string> convert(const Converter& c, std::string_view in) {
  if (!c.ok()) return std::nullopt;
  iconv_t cd = c.get();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(in.size() * 4 + 8, '\0');
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> fromUtf8(std::string_view utf8) {
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  if (ascii) return std::string(utf8);
  thread_local const Converter toSjis("CP932", "UTF-8");
  return convert(toSjis, utf8);
}

std::string toUtf8(std::string_view text) {
  thread_local const Converter fromSjis("UTF-8", "CP932");
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t len = isLeadByte(b) ? 2 : 1;
    if (len == 2 &&
        (i + 1 >= text.size() || !isTrailByte(static_cast<unsigned char>(text[i + 1])))) {
      out += '?';
      ++i;
      continue;
    }
    std::string_view ch = text.substr(i, len);
    if (ch == "\x81\x60") {
      out += "\xE3\x80\x9C";  // the wave dash of the original texts, not CP932's full-width tilde
    } else if (auto u = convert(fromSjis, ch)) {
      out += *u;
    } else {
      out += '?';
    }
    i += len;
  }
  return out;
}

std::string literal(std::string_view utf8) {
  auto s = fromUtf8(utf8);
  if (!s) throw std::logic_error("text has no Shift-JIS form: " + std::string(utf8));
  return *s;
}

std::size_t characterCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n)
    i += (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  return n;
}

std::string characters(std::string_view text, std::size_t first, std::size_t count) {
  std::string out;
  std::size_t pos = 1;
  for (std::size_t i = 0; i < text.size(); ++pos) {
    std::size_t len =
        (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (pos >= first && pos < first + count) out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::size_t positionOf(std::string_view text, std::string_view ch) {
  std::size_t pos = 1;
  for (std::size_t i = 0; i < text.size(); ++pos) {
    std::size_t len =
        (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (text.substr(i, len) == ch) return pos;
    i += len;
  }
  return 0;
}

}  // namespace sjis
