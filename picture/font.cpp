#include "picture/font.h"

#include <vector>

#include "picture/font_table.h"

namespace font {
namespace {

constexpr int kPlaces = 94 * 94;

// The full-width glyphs as the picture reads them, whole: put together from
// the table's halves on first use.
struct FullWidthFont {
  std::vector<std::uint16_t> index;  // by place: 0 none, else 1 + the glyph's number
  std::vector<std::uint8_t> glyphs;  // kFullWidthBytes each

  FullWidthFont() : index(kPlaces, 0) {
    const auto count = static_cast<std::size_t>(font_table::kFullWidthCount);
    glyphs.resize(count * kFullWidthBytes);
    const std::uint8_t* left = font_table::kFullWidthHalves;
    const std::uint8_t* right = left + count * 16;
    std::size_t glyph = 0;
    for (int place = 0; place < kPlaces && glyph < count; ++place) {
      if (!(font_table::kFullWidthPresent[place / 8] >> (place % 8) & 1)) continue;
      std::uint8_t* out = glyphs.data() + glyph * kFullWidthBytes;
      for (std::size_t row = 0; row < 16; ++row) {
        out[2 * row] = left[glyph * 16 + row];
        out[2 * row + 1] = right[glyph * 16 + row];
      }
      index[static_cast<std::size_t>(place)] = static_cast<std::uint16_t>(++glyph);
    }
  }
};

const FullWidthFont& fullWidthFont() {
  static const FullWidthFont font;
  return font;
}

}  // namespace

const std::uint8_t kMissingHalfWidth[kHalfWidthBytes] = {
    0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00,
};
const std::uint8_t kMissingFullWidth[kFullWidthBytes] = {
    0x00, 0x00, 0x7F, 0xFE, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x7F, 0xFE, 0x00, 0x00,
};

const std::uint8_t* halfWidthGlyph(unsigned char byte) {
  if (!font_table::kHalfWidthPresent[byte]) return nullptr;
  return font_table::kHalfWidth + byte * kHalfWidthBytes;
}

int jisIndex(unsigned char lead, unsigned char trail) {
  // Each lead byte covers two rows: trail bytes 0x40 to 0x9E (0x7F unused)
  // are the cells of the odd row, 0x9F to 0xFC those of the even one.
  int row = 0;
  if (lead >= 0x81 && lead <= 0x9F)
    row = (lead - 0x81) * 2 + 1;
  else if (lead >= 0xE0 && lead <= 0xEF)
    row = (lead - 0xC1) * 2 + 1;
  else
    return -1;
  int cell = 0;
  if (trail >= 0x40 && trail <= 0x7E)
    cell = trail - 0x3F;
  else if (trail >= 0x80 && trail <= 0x9E)
    cell = trail - 0x40;
  else if (trail >= 0x9F && trail <= 0xFC) {
    ++row;
    cell = trail - 0x9E;
  } else {
    return -1;
  }
  return row * 94 + cell - 95;
}

const std::uint8_t* fullWidthGlyph(unsigned char lead, unsigned char trail) {
  const int index = jisIndex(lead, trail);
  if (index < 0) return nullptr;
  const FullWidthFont& full = fullWidthFont();
  const int glyph = full.index[static_cast<std::size_t>(index)];
  if (glyph == 0) return nullptr;
  return full.glyphs.data() + (glyph - 1) * kFullWidthBytes;
}

}  // namespace font
