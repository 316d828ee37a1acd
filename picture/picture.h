// The real screen: the 640 × 400 pixels the original computer showed, the
// 80 × 25 text cells (8 × 16 pixels each, in the 16-dot font) over the
// graphic plane. A set font bit takes the cell's text colour, a clear bit
// shows the plane; a blank cell shows only the plane. The cursor is not part
// of the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/device.h"
#include "machine/palette.h"

inline constexpr int kPictureWidth = kPlaneWidth;
inline constexpr int kPictureHeight = kPlaneHeight;

// The picture in colour numbers (0 to 15: the plane's and the text's colour
// numbers taken modulo 16, as the palette does), row by row from the top left.
struct Picture {
  std::vector<std::uint8_t> pixels =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureWidth * kPictureHeight), 0);

  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kPictureWidth + x)]; }
  const std::uint8_t* row(int y) const { return pixels.data() + y * kPictureWidth; }
  bool operator==(const Picture&) const = default;
};

// An area of the picture in pixels; empty when width or height is 0.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelRect kWholePicture{0, 0, kPictureWidth, kPictureHeight};

// The whole picture of the screen and plane, composed afresh.
Picture composePicture(const TextScreen& screen, const GraphicPlane& plane);

// Draws text cell (row, column), 1-based, with the plane beneath it into
// `picture`: the cell's 8 × 16 pixels only.
void composeCell(const TextScreen& screen, const GraphicPlane& plane, int row, int column,
                 Picture& picture);

// The colours of an area of the picture into a buffer laid out like the
// picture (pixel x, y at y * pitch + x), through the palette, as bytes R, G,
// B, 255 (a canvas's ImageData); `pitch` in bytes.
void toRgba8(const Picture& picture, const PixelRect& area, std::uint8_t* out,
             std::size_t pitch = 4 * kPictureWidth);
