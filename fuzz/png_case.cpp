#include "fuzz/png_case.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/case_bytes.h"
#include "picture/composer.h"
#include "picture/png.h"
#include "picture/png_decode_fixture.h"

namespace {

bool sameIn(const Picture& a, const Picture& b, const PixelRect& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint8_t* p = a.row(y);
    const std::uint8_t* q = b.row(y);
    for (int x = area.x; x < area.x + area.width; ++x)
      if (p[x] != q[x]) return false;
  }
  return true;
}

// The window's and the page's conversions of the last area composed, into
// buffers wider than the picture by `spare` words or pixels a row: every
// pixel of the area in its palette colour, nothing outside it touched.
std::string conversionProblem(const Picture& picture, const PixelRect& area, std::size_t spare) {
  const std::size_t pitch = kPictureWidth + spare;
  constexpr std::uint32_t kUntouched = 0x12345678;
  std::vector<std::uint32_t> argb(pitch * kPictureHeight, kUntouched);
  std::vector<std::uint8_t> rgba(4 * pitch * kPictureHeight, 0x5A);
  toArgb32(picture, area, argb.data(), pitch);
  toRgba8(picture, area, rgba.data(), 4 * pitch);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (std::size_t x = 0; x < pitch; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * pitch + x;
      const std::uint8_t* p = &rgba[4 * i];
      const bool inside = y >= area.y && y < area.y + area.height &&
                          static_cast<int>(x) >= area.x &&
                          static_cast<int>(x) < area.x + area.width;
      if (!inside) {
        if (argb[i] != kUntouched || p[0] != 0x5A || p[1] != 0x5A || p[2] != 0x5A || p[3] != 0x5A)
          return "a conversion wrote outside its area";
        continue;
      }
      const Rgb c = picture.rgbAt(static_cast<int>(x), y);
      const std::uint32_t want =
          0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
      if (argb[i] != want) return "toArgb32 gives another colour";
      if (p[0] != c.r || p[1] != c.g || p[2] != c.b || p[3] != 0xFF)
        return "toRgba8 gives another colour";
    }
  }
  return "";
}

// The picture kept up to date from what changed in the screen and the plane,
// independently of the composer: each cell whose text (or a neighbour's, for
// the halves of a double-byte character) or plane block changed is composed
// again.
class ReferencePicture {
 public:
  ReferencePicture(const TextScreen& screen, const GraphicPlane& plane)
      : picture_(composePicture(screen, plane)), cells_(screen.cells()) {}

  // Brings the picture up to date; the pixels that changed lie in `changed`
  // (empty when none did).
  const Picture& update(const TextScreen& screen, const GraphicPlane& plane, PixelRect& changed) {
    int left = kPictureWidth, top = kPictureHeight, right = -1, bottom = -1;
    const auto& cells = screen.cells();
    for (int r = 1; r <= kScreenRows; ++r) {
      const std::uint64_t blocks = plane.blockRowVersion(r - 1);
      const bool rowBlocks = blocks > planeVersion_;
      for (int c = 1; c <= kScreenColumns; ++c) {
        const std::size_t i = static_cast<std::size_t>((r - 1) * kScreenColumns + c - 1);
        const bool text = !(cells[i] == cells_[i]);
        const bool block = rowBlocks && plane.blockVersion(r - 1, c - 1) > planeVersion_;
        if (!text && !block) continue;
        for (int k = std::max(c - 1, 1); k <= std::min(c + 1, kScreenColumns); ++k) {
          if (!recompose(screen, plane, r, k)) continue;
          left = std::min(left, (k - 1) * kBlockWidth);
          right = std::max(right, k * kBlockWidth);
          top = std::min(top, (r - 1) * kBlockHeight);
          bottom = std::max(bottom, r * kBlockHeight);
        }
      }
    }
    cells_ = cells;
    planeVersion_ = plane.version();
    changed = right < 0 ? PixelRect{} : PixelRect{left, top, right - left, bottom - top};
    return picture_;
  }

 private:
  // Composes one cell again; true when a pixel of it changed.
  bool recompose(const TextScreen& screen, const GraphicPlane& plane, int r, int c) {
    // A cell's row of 8 pixels is one 64-bit word.
    static_assert(kBlockWidth == sizeof(std::uint64_t));
    std::array<std::uint64_t, kBlockHeight> old;
    const int x = (c - 1) * kBlockWidth, y0 = (r - 1) * kBlockHeight;
    for (int y = 0; y < kBlockHeight; ++y) old[static_cast<std::size_t>(y)] = word(y0 + y, x);
    composeCell(screen, plane, r, c, picture_);
    for (int y = 0; y < kBlockHeight; ++y)
      if (old[static_cast<std::size_t>(y)] != word(y0 + y, x)) return true;
    return false;
  }
  std::uint64_t word(int y, int x) const {
    std::uint64_t w;
    std::memcpy(&w, picture_.row(y) + x, sizeof w);
    return w;
  }

  Picture picture_;
  std::array<Cell, kScreenRows * kScreenColumns> cells_;
  std::uint64_t planeVersion_ = 0;
};

}  // namespace

std::string runPngCase(const std::uint8_t* data, std::size_t size) {
  CaseBytes in{data, size, 32};
  TextScreen screen;
  GraphicPlane plane;
  PictureComposer composer;
  composer.update(screen, plane);
  ReferencePicture reference(screen, plane);
  PixelRect lastArea = kWholePicture;
  for (int step = 0; !in.done() && step < 32; ++step) {
    switch (in.byte() % 9) {
      case 0:
        screen.write(in.text(48));
        break;
      case 1:
        screen.setColour(in.byte());
        break;
      case 2:
        screen.placeCursor(in.byte() % 30 - 2, in.byte() % 90 - 4);
        break;
      case 3:
        plane.setPixel(in.coordinate(kPlaneWidth), in.coordinate(kPlaneHeight), in.byte());
        break;
      case 4:
        drawOnPlane(PlaneStep::Line, in, plane);
        break;
      case 5:
        drawOnPlane(PlaneStep::Box, in, plane);
        break;
      case 6:
        drawOnPlane(PlaneStep::Fill, in, plane);
        break;
      case 7:
        plane.clear(in.byte());
        break;
      default:
        screen.blankRow(in.byte() % 25 + 1);
        screen.newLine();
        break;
    }
    const PixelRect area = composer.update(screen, plane);
    if (!area.empty()) lastArea = area;
    PixelRect changed;
    const Picture& want = reference.update(screen, plane, changed);
    // Outside both areas neither picture changed: the whole of them is
    // compared at the end.
    if (!sameIn(composer.picture(), want, area) || !sameIn(composer.picture(), want, changed))
      return "step " + std::to_string(step) + ": the incremental picture differs";
    // What changed lies in the area the composer names (a front-end shows
    // that area alone).
    if (!changed.empty() && (changed.x < area.x || changed.y < area.y ||
                             changed.x + changed.width > area.x + area.width ||
                             changed.y + changed.height > area.y + area.height))
      return "step " + std::to_string(step) + ": pixels changed outside the area composed";
  }
  if (!(composer.picture() == composePicture(screen, plane)))
    return "the kept picture differs from a fresh one";
  if (std::string p = conversionProblem(composer.picture(), lastArea, size % 3); !p.empty())
    return p;
  // One of the two forms of the file, as the first byte chooses: each is a
  // whole picture's work.
  for (PngDeflate deflate :
       {size > 0 && data[0] & 0x80 ? PngDeflate::Stored : PngDeflate::Compressed}) {
    const std::string file = encodePng(composer.picture(), deflate);
    const DecodedPng png = decodePng(file);
    const char* form = deflate == PngDeflate::Stored ? "stored" : "compressed";
    if (!png.error.empty()) return std::string(form) + " PNG: " + png.error;
    if (!(png.picture == composer.picture()))
      return std::string(form) + " PNG decodes to another picture";
    // The palette chunk holds the machine's 16 colours, in order.
    if (png.palette.size() != 16) return std::string(form) + " PNG: not 16 palette entries";
    for (int i = 0; i < 16; ++i)
      if (!(png.palette[static_cast<std::size_t>(i)] == paletteColour(i)))
        return std::string(form) + " PNG: palette entry " + std::to_string(i) +
               " is another colour";
    // The decoded picture saved again is the same file.
    if (encodePng(png.picture, deflate) != file)
      return std::string(form) + " PNG: the decoded picture saves as another file";
  }
  return "";
}
