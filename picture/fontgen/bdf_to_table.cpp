// Writes the font table (picture/font_table.h) from two BDF fonts: the
// 8 × 16 JIS X 0201 font and the 16-dot JIS X 0208 font. A host tool of the
// build; the fonts come from the system, never from this repository.
//
//   triven_fontgen HALF.bdf FULL.bdf OUT.cpp
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kHeight = 16;

struct Glyph {
  int encoding = -1;
  std::vector<std::uint8_t> rows;  // kHeight rows of width / 8 bytes
};

struct Font {
  int ascent = 14;
  std::vector<Glyph> glyphs;
};

[[noreturn]] void fail(const std::string& what) {
  std::cerr << "triven_fontgen: " << what << "\n";
  std::exit(1);
}

// Reads every glyph, placed in a cell `width` pixels wide and 16 high whose
// baseline lies `ascent` rows below the top; pixels outside are dropped.
Font readBdf(const std::string& path, int width) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  Font font;
  std::string line;
  Glyph glyph;
  int bbxWidth = 0, bbxHeight = 0, bbxX = 0, bbxY = 0;
  bool inBitmap = false;
  int bitmapRow = 0;
  const int rowBytes = width / 8;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        if (glyph.encoding >= 0) font.glyphs.push_back(glyph);
        continue;
      }
      const unsigned long bits = std::stoul(key, nullptr, 16);
      const int hexBits = static_cast<int>(key.size()) * 4;
      const int y = font.ascent - (bbxY + bbxHeight) + bitmapRow++;
      if (y < 0 || y >= kHeight) continue;
      for (int i = 0; i < bbxWidth && i < hexBits; ++i) {
        if (!((bits >> (hexBits - 1 - i)) & 1)) continue;
        const int x = bbxX + i;
        if (x < 0 || x >= width) continue;
        glyph.rows[static_cast<std::size_t>(y * rowBytes + x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      continue;
    }
    if (key == "FONT_ASCENT") {
      words >> font.ascent;
    } else if (key == "STARTCHAR") {
      glyph = Glyph{};
      glyph.rows.assign(static_cast<std::size_t>(rowBytes * kHeight), 0);
    } else if (key == "ENCODING") {
      words >> glyph.encoding;
    } else if (key == "BBX") {
      words >> bbxWidth >> bbxHeight >> bbxX >> bbxY;
      if (bbxWidth > 32) fail(path + ": a glyph wider than 32 pixels");
    } else if (key == "BITMAP") {
      inBitmap = true;
      bitmapRow = 0;
    }
  }
  if (font.glyphs.empty()) fail(path + " holds no glyphs");
  return font;
}

void writeBytes(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << static_cast<int>(bytes[i]) << ',';
    if (i % 32 == 31) out << '\n';
  }
  out << '\n';
}

bool singleByteCharacter(int code) {
  return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: triven_fontgen HALF.bdf FULL.bdf OUT.cpp");
  const Font half = readBdf(argv[1], 8);
  const Font full = readBdf(argv[2], 16);

  std::vector<std::uint8_t> halfBytes(256 * kHeight, 0);
  std::vector<std::uint8_t> halfPresent(256, 0);
  for (const Glyph& g : half.glyphs) {
    if (!singleByteCharacter(g.encoding)) continue;
    std::copy(g.rows.begin(), g.rows.end(), halfBytes.begin() + g.encoding * kHeight);
    halfPresent[static_cast<std::size_t>(g.encoding)] = 1;
  }

  // The 16-dot font is indexed by JIS code: 0x2121 to 0x7E7E. Its glyphs
  // are kept in place order, the left halves of all of them, then the right
  // halves (see picture/font_table.h).
  std::vector<const Glyph*> places(94 * 94, nullptr);
  for (const Glyph& g : full.glyphs) {
    const int row = (g.encoding >> 8) - 0x20;
    const int cell = (g.encoding & 0xFF) - 0x20;
    if (row < 1 || row > 94 || cell < 1 || cell > 94) continue;
    const Glyph*& slot = places[static_cast<std::size_t>(row * 94 + cell - 95)];
    if (slot == nullptr) slot = &g;
  }
  std::vector<std::uint8_t> present((94 * 94 + 7) / 8, 0);
  std::vector<std::uint8_t> left, right;
  int count = 0;
  for (std::size_t place = 0; place < places.size(); ++place) {
    const Glyph* g = places[place];
    if (g == nullptr) continue;
    present[place / 8] |= static_cast<std::uint8_t>(1 << (place % 8));
    ++count;
    for (int row = 0; row < kHeight; ++row) {
      left.push_back(g->rows[static_cast<std::size_t>(2 * row)]);
      right.push_back(g->rows[static_cast<std::size_t>(2 * row + 1)]);
    }
  }
  if (count == 0) fail(std::string(argv[2]) + " holds no JIS X 0208 glyphs");
  left.insert(left.end(), right.begin(), right.end());

  std::ostringstream out;
  out << "// Written by triven_fontgen from the Shinonome fonts (public domain).\n"
         "#include \"picture/font_table.h\"\n\n"
         "namespace font_table {\n\n"
         "const std::uint8_t kHalfWidth[256 * 16] = {\n";
  writeBytes(out, halfBytes);
  out << "};\n\nconst std::uint8_t kHalfWidthPresent[256] = {\n";
  writeBytes(out, halfPresent);
  out << "};\n\nconst std::uint8_t kFullWidthPresent[(94 * 94 + 7) / 8] = {\n";
  writeBytes(out, present);
  out << "};\n\nconst int kFullWidthCount = " << count << ";\n\n"
      << "const std::uint8_t kFullWidthHalves[] = {\n";
  writeBytes(out, left);
  out << "};\n\n}  // namespace font_table\n";

  // Written whole or not at all, so a failed run leaves no half table.
  const std::string path = argv[3];
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) fail("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot write " + path);
  return 0;
}
