#include "picture/picture.h"

#include <array>
#include <bit>
#include <cstring>

#include "picture/font.h"

namespace {

static_assert(std::endian::native == std::endian::little, "masks are laid out little-endian");

// Keeps the low four bits of eight pixels at once, so a plane value of 17 shows as colour 1.
constexpr std::uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0FULL;

// For each byte of font bits, the eight pixels' mask in memory order
// (leftmost pixel first): 0xFF where the bit is set.
constexpr std::array<std::uint64_t, 256> makeBitMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    // Pixel x is byte x in memory: bits 8x to 8x + 7 on a little-endian
    // machine (x86-64 and WebAssembly both are).
    std::uint64_t mask = 0;
    // The top font bit goes to the lowest byte: bits 0x80 give the mask 0xFF, and bits 0x01 give
    // 0xFF00000000000000.
    for (int x = 0; x < 8; ++x)
      if (bits & (0x80 >> x)) mask |= std::uint64_t{0xFF} << (8 * x);
    masks[bits] = mask;
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kBitMasks = makeBitMasks();

// The glyph rows drawn in a cell: 16 bytes, one every `stride` bytes.
struct CellBits {
  const std::uint8_t* bits;
  // It is 2 for a full-width glyph, whose rows hold a left and a right byte, and 1 for a
  // half-width one.
  int stride;
};

// The result is never null: a glyph the font lacks, or a half without its partner, is replaced by
// an outline. Each half of a double-byte character looks up the whole glyph again, so a cell can
// be drawn without its neighbour having been drawn first.
CellBits cellBits(const TextScreen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  // The column check keeps the look to the right within the row. A lead in the last column falls
  // through to the half-width outline.
  if (cell.part == CellPart::Lead && column < kScreenColumns) {
    const Cell& trail = screen.cell(row, column + 1);
    if (trail.part == CellPart::Trail) {
      const std::uint8_t* glyph = font::fullWidthGlyph(cell.byte, trail.byte);
      return {glyph ? glyph : font::kMissingFullWidth, 2};
    }
  } else if (cell.part == CellPart::Trail && column > 1) {
    const Cell& lead = screen.cell(row, column - 1);
    if (lead.part == CellPart::Lead) {
      const std::uint8_t* glyph = font::fullWidthGlyph(lead.byte, cell.byte);
      // One byte further on is the right half of the first row, and the stride of 2 then stays on
      // right halves.
      return {(glyph ? glyph : font::kMissingFullWidth) + 1, 2};
    }
  } else if (cell.part == CellPart::Single) {
    const std::uint8_t* glyph = font::halfWidthGlyph(cell.byte);
    return {glyph ? glyph : font::kMissingHalfWidth, 1};
  }
  // Half of a double-byte character without its other half.
  return {font::kMissingHalfWidth, 1};
}

}  // namespace

void composeCell(const TextScreen& screen, const GraphicPlane& plane, int row, int column,
                 Picture& picture) {
  const CellBits glyph = cellBits(screen, row, column);
  // The multiplication copies the colour into all eight bytes: 6 becomes 0x0606060606060606.
  const std::uint64_t ink = (screen.cell(row, column).colour & 0x0Fu) * 0x0101010101010101ULL;
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  // Row 3, column 5 starts at x 32, y 32, which is offset 32 * 640 + 32 = 20512.
  std::uint8_t* out = picture.pixels.data() + y0 * kPictureWidth + x0;
  for (int y = 0; y < kCellHeight; ++y, out += kPictureWidth) {
    std::uint64_t under = 0;
    // Eight bytes are exactly one cell's width, and memcpy needs no alignment of the row pointer.
    std::memcpy(&under, plane.row(y0 + y) + x0, sizeof under);
    const std::uint64_t mask = kBitMasks[glyph.bits[y * glyph.stride]];
    const std::uint64_t pixels = ((under & kLowNibbles) & ~mask) | (ink & mask);
    std::memcpy(out, &pixels, sizeof pixels);
  }
}

Picture composePicture(const TextScreen& screen, const GraphicPlane& plane) {
  Picture picture;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      composeCell(screen, plane, row, column, picture);
  return picture;
}

void toRgba8(const Picture& picture, const PixelRect& area, std::uint8_t* out, std::size_t pitch) {
  // Each colour's four bytes, stored as one word.
  std::array<std::array<std::uint8_t, 4>, kPaletteSize> quads{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb c = kPalette[static_cast<std::size_t>(i)];
    // Stored byte by byte, so the order in memory is R, G, B, 255 whatever the machine's byte
    // order, unlike the words of toArgb32.
    quads[static_cast<std::size_t>(i)] = {c.r, c.g, c.b, 0xFF};
  }
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint8_t* in = picture.row(y);
    std::uint8_t* line = out + static_cast<std::size_t>(y) * pitch;
    for (int x = area.x; x < area.x + area.width; ++x)
      std::memcpy(line + 4 * x, quads[in[x] & 0x0Fu].data(), 4);
  }
}
