#include "picture/font.h"

#include "picture/font_table.h"

namespace font {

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
  const int glyph = font_table::kFullWidthIndex[index];
  if (glyph == 0) return nullptr;
  return font_table::kFullWidth + (glyph - 1) * kFullWidthBytes;
}

}  // namespace font
