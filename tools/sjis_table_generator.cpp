// Writes the program's Shift-JIS (CP932) table as a C++ source, asking the C
// library's iconv for every code: the character of every one- and two-byte
// code, and the code of every character. The program converts through this
// table on every platform, so a build whose C library converts differently
// (or not at all) shows and accepts exactly the same characters.
//
// Usage: sjis_table_generator OUTPUT.cpp
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The table's layout: see machine/sjis_table.h.
constexpr int kLeadCount = 60;    // 0x81-0x9F and 0xE0-0xFC
constexpr int kTrailCount = 188;  // 0x40-0xFC without 0x7F

int leadByte(int index) { return index < 31 ? 0x81 + index : 0xE0 + index - 31; }
int trailByte(int index) { return index < 63 ? 0x40 + index : 0x80 + index - 63; }

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or nothing on any error.
  std::optional<std::string> convert(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[32];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
      return std::nullopt;
    return std::string(out, sizeof out - outLeft);
  }

 private:
  iconv_t cd_;
};

std::string utf32le(char32_t c) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[static_cast<std::size_t>(i)] = static_cast<char>(c >> (8 * i) & 0xFF);
  return s;
}

// The one character a code decodes to, or 0 for none. Fails (returns false)
// when a code gives more than one character or one outside the BMP, which
// the table cannot hold.
bool decodeCode(Iconv& fromSjis, const std::string& code, std::uint16_t& out) {
  out = 0;
  auto u = fromSjis.convert(code);
  if (!u || u->empty()) return true;
  if (u->size() != 4) return false;
  std::uint32_t c = 0;
  for (int i = 3; i >= 0; --i)
    c = c << 8 | static_cast<unsigned char>((*u)[static_cast<std::size_t>(i)]);
  if (c == 0 || c > 0xFFFF) return false;
  out = static_cast<std::uint16_t>(c);
  return true;
}

// The code of a character: one byte below 0x100, lead << 8 | trail above; 0
// for none, kDropped for a character that converts to nothing.
constexpr std::uint32_t kDropped = 0x10000;
std::uint32_t encodeCharacter(Iconv& toSjis, char32_t c) {
  auto s = toSjis.convert(utf32le(c));
  if (s && s->empty()) return kDropped;
  if (!s || s->size() > 2) return 0;
  if (s->size() == 1) return static_cast<unsigned char>((*s)[0]);
  return static_cast<std::uint16_t>(static_cast<unsigned char>((*s)[0]) << 8 |
                                    static_cast<unsigned char>((*s)[1]));
}

// The high or the low bytes of the values, as a list of numbers.
void byteList(std::ostringstream& out, const std::vector<std::uint16_t>& values, int shift) {
  for (std::size_t i = 0; i < values.size(); ++i)
    out << (i % 20 == 0 ? "\n    " : " ") << ((values[i] >> shift) & 0xFF) << ',';
  out << "\n";
}

void hexList(std::ostringstream& out, const std::vector<std::uint16_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X,", values[i]);
    out << (i % 10 == 0 ? "\n    " : " ") << buf;
  }
  out << "\n";
}

int fail(const char* what) {
  std::fprintf(stderr, "sjis_table_generator: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: sjis_table_generator OUTPUT.cpp");
  Iconv fromSjis("UTF-32LE", "CP932");
  Iconv toSjis("CP932", "UTF-32LE");
  if (!fromSjis.ok() || !toSjis.ok()) return fail("the C library has no CP932 conversion");

  // ASCII is the same in both encodings; the program relies on that.
  if (fromSjis.convert(std::string(1, '\0')) != utf32le(0)) return fail("CP932 has no NUL");
  for (char32_t c = 1; c < 0x80; ++c) {
    std::uint16_t d = 0;
    if (!decodeCode(fromSjis, std::string(1, static_cast<char>(c)), d) || d != c ||
        encodeCharacter(toSjis, c) != c)
      return fail("CP932 is not ASCII below 0x80");
  }

  std::vector<std::uint16_t> single(128);
  for (int b = 0x80; b <= 0xFF; ++b)
    if (!decodeCode(fromSjis, std::string(1, static_cast<char>(b)),
                    single[static_cast<std::size_t>(b - 0x80)]))
      return fail("a one-byte code gives more than one character");
  std::vector<std::uint16_t> twoByte(kLeadCount * kTrailCount);
  for (int l = 0; l < kLeadCount; ++l)
    for (int t = 0; t < kTrailCount; ++t) {
      std::string code{static_cast<char>(leadByte(l)), static_cast<char>(trailByte(t))};
      if (!decodeCode(fromSjis, code, twoByte[static_cast<std::size_t>(l * kTrailCount + t)]))
        return fail("a two-byte code gives more than one character");
    }

  // The encoding the table implies: each character's lowest code. Only where
  // the C library encodes otherwise (several codes for one character, or a
  // character that only encodes) is its answer listed.
  std::map<char32_t, std::uint16_t> implied;
  for (int b = 0x80; b <= 0xFF; ++b)
    if (auto c = single[static_cast<std::size_t>(b - 0x80)])
      implied.emplace(c, static_cast<std::uint16_t>(b));
  for (int l = 0; l < kLeadCount; ++l)
    for (int t = 0; t < kTrailCount; ++t)
      if (auto c = twoByte[static_cast<std::size_t>(l * kTrailCount + t)])
        implied.emplace(c, static_cast<std::uint16_t>(leadByte(l) << 8 | trailByte(t)));
  std::vector<std::uint16_t> exceptions;  // character, code pairs
  std::vector<std::uint32_t> dropped;     // first, last
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::uint32_t code = encodeCharacter(toSjis, c);
    if (code == kDropped) {
      if (dropped.empty() || dropped.back() != c - 1) dropped.insert(dropped.end(), {c, c});
      dropped.back() = c;
      continue;
    }
    auto it = implied.find(c);
    std::uint16_t expected = it == implied.end() ? 0 : it->second;
    if (code == expected) continue;
    if (c > 0xFFFF) return fail("a character outside the BMP has a Shift-JIS code");
    exceptions.push_back(static_cast<std::uint16_t>(c));
    exceptions.push_back(static_cast<std::uint16_t>(code));
  }

  const std::size_t exceptionCount = exceptions.size() / 2;
  exceptions.insert(exceptions.end(), {0, 0});  // so that the list is never empty

  std::ostringstream out;
  out << "// Made by tools/sjis_table_generator from the C library's CP932 conversion.\n"
         "#include \"machine/sjis_table.h\"\n\n"
         "namespace sjis::table {\n\n"
         "const std::uint16_t kOneByte[128] = {";
  hexList(out, single);
  out << "};\n\nconst std::uint8_t kTwoByteHigh[kLeadCount * kTrailCount] = {";
  byteList(out, twoByte, 8);
  out << "};\n\nconst std::uint8_t kTwoByteLow[kLeadCount * kTrailCount] = {";
  byteList(out, twoByte, 0);
  out << "};\n\nconst std::uint16_t kEncodingExceptions[] = {";
  hexList(out, exceptions);
  out << "};\nconst std::size_t kEncodingExceptionCount = " << exceptionCount << ";\n\n";
  out << "const char32_t kDropped[] = {";
  for (char32_t c : dropped) out << "0x" << std::hex << static_cast<std::uint32_t>(c) << ", ";
  out << "0, 0};\nconst std::size_t kDroppedRangeCount = " << std::dec << dropped.size() / 2
      << ";\n\n}  // namespace sjis::table\n";

  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  file.close();
  if (!file) return fail("cannot write the table");
  return 0;
}
