#include "fuzz/png_case.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/case_bytes.h"
#include "fuzz/plain_compare.h"
#include "picture/composer.h"
#include "picture/png.h"
#include "test_support/plane_pixel.h"
#include "test_support/png_decode_fixture.h"
#include "test_support/text_screen_peer.h"

namespace {

bool sameIn(const Picture& a, const Picture& b, const PixelRect& area) {
  for (int y = area.y; y < area.y + area.height; ++y)
    if (!sameBytes(a.row(y) + area.x, b.row(y) + area.x, static_cast<std::size_t>(area.width)))
      return false;
  return true;
}

bool samePicture(const Picture& a, const Picture& b) {
  return a.pixels.size() == b.pixels.size() &&
         sameBytes(a.pixels.data(), b.pixels.data(), a.pixels.size());
}

// The buffer the conversion writes into, kept between cases: every byte
// holds its mark of "untouched" before a case, and after it again.
struct ConversionBuffers {
  static constexpr std::uint8_t kUntouchedByte = 0x5A;
  static constexpr std::size_t kMostSpare = 2;
  static constexpr std::size_t kPixels = (kPictureWidth + kMostSpare) * kPictureHeight;
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(4 * kPixels, kUntouchedByte);

  // Puts back the marks in the area (rows `pitch` pixels apart), or in all
  // of the buffer.
  void restore(const PixelRect& area, std::size_t pitch) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      const std::size_t i = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(area.x);
      const auto n = static_cast<std::size_t>(area.width);
      std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(4 * i), 4 * n, kUntouchedByte);
    }
  }
  void restoreAll() { std::fill(rgba.begin(), rgba.end(), kUntouchedByte); }
};

// Whether the 4n bytes from rgba are untouched.
bool untouched(const std::uint8_t* rgba, std::size_t n) {
  return allAre(rgba, 4 * n, ConversionBuffers::kUntouchedByte);
}

// What is wrong with n converted pixels of the colour numbers `colours`, or
// nullptr: each 4 bytes the pixel's colour.
TRIVEN_PLAIN_COMPARE const char* colourProblem(const std::uint8_t* colours,
                                               const std::uint8_t* rgba, std::size_t n,
                                               const std::uint8_t* wantRgba) {
  bool rgbaDiffers = false;
  for (std::size_t x = 0; x < n; ++x) {
    const std::uint8_t c = colours[x] & 0x0F;
    const std::uint8_t* got = rgba + 4 * x;
    const std::uint8_t* want = wantRgba + 4 * c;
    rgbaDiffers |=
        (got[0] ^ want[0]) | (got[1] ^ want[1]) | (got[2] ^ want[2]) | (got[3] ^ want[3]);
  }
  return rgbaDiffers ? "toRgba8 gives another colour" : nullptr;
}

std::string conversionProblemIn(const Picture& picture, const PixelRect& area, std::size_t pitch,
                                ConversionBuffers& buffers) {
  const std::uint8_t* rgba = buffers.rgba.data();
  toRgba8(picture, area, buffers.rgba.data(), 4 * pitch);
  // Each colour number's colour, from the palette.
  std::array<std::uint8_t, 4 * 16> wantRgba;
  for (int i = 0; i < 16; ++i) {
    const Rgb c = paletteColour(i);
    std::uint8_t* want = &wantRgba[static_cast<std::size_t>(4 * i)];
    want[0] = c.r;
    want[1] = c.g;
    want[2] = c.b;
    want[3] = 0xFF;
  }
  const auto left = static_cast<std::size_t>(area.x);
  const auto width = static_cast<std::size_t>(area.width);
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * pitch;
    if (y < area.y || y >= area.y + area.height) {
      if (!untouched(rgba + 4 * start, pitch)) return "the conversion wrote outside its area";
      continue;
    }
    if (!untouched(rgba + 4 * start, left) ||
        !untouched(rgba + 4 * (start + left + width), pitch - left - width))
      return "the conversion wrote outside its area";
    if (const char* p =
            colourProblem(picture.row(y) + left, rgba + 4 * (start + left), width, wantRgba.data()))
      return p;
  }
  return "";
}

// The page's conversion of the last area composed, into a buffer wider than
// the picture by `spare` pixels a row: every pixel of the area in its
// palette colour, nothing outside it touched.
std::string conversionProblem(const Picture& picture, const PixelRect& area, std::size_t spare) {
  static ConversionBuffers buffers;
  const std::size_t pitch = kPictureWidth + spare;
  std::string problem = conversionProblemIn(picture, area, pitch, buffers);
  if (problem.empty())
    buffers.restore(area, pitch);
  else
    buffers.restoreAll();
  return problem;
}

// The 16 rows of 8 pixels of a cell from its top left pixel, a row a word:
// read for every cell composed, so without a check of every row.
TRIVEN_PLAIN_COMPARE void copyCellPixels(const std::uint8_t* topLeft, std::uint64_t* rows) {
  for (int y = 0; y < kBlockHeight; ++y)
    __builtin_memcpy(rows + y, topLeft + y * kPictureWidth, sizeof *rows);
}

// The picture kept up to date from what changed in the screen and the plane,
// independently of the composer: each cell whose text (or a neighbour's, for
// the halves of a double-byte character) or plane block changed is composed
// again.
class ReferencePicture {
 public:
  // Starts from `picture`, the picture of the screen and plane as they are.
  ReferencePicture(const TextScreen& screen, const GraphicPlane& plane, const Picture& picture)
      : picture_(picture), cells_(TextScreenPeer::cells(screen)), planeVersion_(plane.version()) {}

  // Brings the picture up to date; the pixels that changed lie in `changed`
  // (empty when none did).
  const Picture& update(const TextScreen& screen, const GraphicPlane& plane, PixelRect& changed) {
    int left = kPictureWidth, top = kPictureHeight, right = -1, bottom = -1;
    const auto& cells = TextScreenPeer::cells(screen);
    for (int r = 1; r <= kScreenRows; ++r) {
      const std::uint64_t blocks = plane.blockRowVersion(r - 1);
      const bool rowBlocks = blocks > planeVersion_;
      // The cells of the row to compose again (0-based), each once.
      std::array<bool, kScreenColumns> due{};
      for (int c = 1; c <= kScreenColumns; ++c) {
        const std::size_t i = static_cast<std::size_t>((r - 1) * kScreenColumns + c - 1);
        const bool text = !(cells[i] == cells_[i]);
        const bool block = rowBlocks && plane.blockVersion(r - 1, c - 1) > planeVersion_;
        if (!text && !block) continue;
        for (int k = std::max(c - 1, 1); k <= std::min(c + 1, kScreenColumns); ++k)
          due[static_cast<std::size_t>(k - 1)] = true;
      }
      for (int k = 1; k <= kScreenColumns; ++k) {
        if (!due[static_cast<std::size_t>(k - 1)] || !recompose(screen, plane, r, k)) continue;
        left = std::min(left, (k - 1) * kBlockWidth);
        right = std::max(right, k * kBlockWidth);
        top = std::min(top, (r - 1) * kBlockHeight);
        bottom = std::max(bottom, r * kBlockHeight);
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
    const CellPixels old = cellPixels(r, c);
    composeCell(screen, plane, r, c, picture_);
    const CellPixels now = cellPixels(r, c);
    return !sameBytes(now.data(), old.data(), sizeof now);
  }
  // The pixels of a cell, a row of 8 a word.
  static_assert(kBlockWidth == sizeof(std::uint64_t));
  using CellPixels = std::array<std::uint64_t, kBlockHeight>;
  CellPixels cellPixels(int r, int c) const {
    CellPixels pixels;
    copyCellPixels(picture_.row((r - 1) * kBlockHeight) + (c - 1) * kBlockWidth, pixels.data());
    return pixels;
  }

  Picture picture_;
  std::array<Cell, kScreenRows * kScreenColumns> cells_;
  std::uint64_t planeVersion_;
};

}  // namespace

std::string runPngCase(const std::uint8_t* data, std::size_t size) {
  CaseBytes in{data, size, 32};
  TextScreen screen;
  GraphicPlane plane;
  PictureComposer composer;
  composer.update(screen, plane);
  // Every case starts from the same blank screen and plane, whose picture
  // is composed once.
  static const Picture blank = composePicture(screen, plane);
  ReferencePicture reference(screen, plane, blank);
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
        setPixel(plane, in.coordinate(kPlaneWidth), in.coordinate(kPlaneHeight), in.byte());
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
  if (!samePicture(composer.picture(), composePicture(screen, plane)))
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
    if (!samePicture(png.picture, composer.picture()))
      return std::string(form) + " PNG decodes to another picture";
    // The palette chunk holds the machine's 16 colours, in order.
    if (png.palette.size() != 16) return std::string(form) + " PNG: not 16 palette entries";
    for (int i = 0; i < 16; ++i)
      if (!(png.palette[static_cast<std::size_t>(i)] == paletteColour(i)))
        return std::string(form) + " PNG: palette entry " + std::to_string(i) +
               " is another colour";
    // The decoded picture saved again is the same file.
    if (const std::string again = encodePng(png.picture, deflate);
        again.size() != file.size() || !sameBytes(again.data(), file.data(), file.size()))
      return std::string(form) + " PNG: the decoded picture saves as another file";
  }
  return "";
}
