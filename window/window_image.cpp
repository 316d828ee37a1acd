/*
 * Turns a picture of palette numbers into 32-bit words in the caller's buffer. layoutIn fixes the
 * scale and corner, windowArea maps picture rectangles through that layout and cuts them to the
 * window, and the paint functions write only inside the result. An area wholly outside comes back
 * empty, and the loops then write nothing. The buffer must hold the window size recorded in the
 * layout, since no size is checked against it.
 */
#include "window/window_image.h"

#include <algorithm>
#include <array>

namespace {

const std::array<std::uint32_t, kPaletteSize> kWords = [] {
  std::array<std::uint32_t, kPaletteSize> w{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb c = paletteColour(i);
    w[static_cast<std::size_t>(i)] =
        0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
  }
  return w;
}();

constexpr std::uint32_t kBlack = 0xFF000000u;

std::uint32_t* rowOf(WindowPixels out, int y) {
  // The pitch counts words, not bytes; y is widened first so the product is computed in
  // std::size_t.
  return out.pixels + static_cast<std::size_t>(y) * out.pitch;
}

void fillRect(WindowPixels out, const PixelRect& r, std::uint32_t word) {
  for (int y = r.y; y < r.y + r.height; ++y) std::fill_n(rowOf(out, y) + r.x, r.width, word);
}

// Writes the window pixels of `area` (in window pixels, within the window)
// from `wordAt(pictureX, pictureY)`: each picture row once, its copies after.
template <class WordAt>
void paintScaled(const PixelRect& area, const WindowLayout& l, WindowPixels out, WordAt wordAt) {
  const int s = l.scale;
  const int right = area.x + area.width;
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::uint32_t* line = rowOf(out, y);
    // The first row is always painted from the picture, since the row above it is not part of this
    // call. At scale 3 with l.y 0, rows 1 and 2 copy row 0, and row 3 starts picture row 1.
    if (y > area.y && (y - l.y) % s != 0) {
      std::copy_n(rowOf(out, y - 1) + area.x, area.width, line + area.x);
      continue;
    }
    const int py = (y - l.y) / s;
    // Picture pixel by picture pixel, each a run of `s` window pixels.
    int x = area.x;
    for (int px = (x - l.x) / s; x < right; ++px) {
      const std::uint32_t word = wordAt(px, py);
      // The run stops at the area's edge, so a cut picture pixel stays inside the row.
      const int end = std::min(right, l.x + (px + 1) * s);
      for (; x < end; ++x) line[x] = word;
    }
  }
}

}  // namespace

// The mask keeps any number in range: 17 gives entry 1, and -1 gives 15.
std::uint32_t argbOf(int colour) { return kWords[static_cast<unsigned>(colour) & 15u]; }

WindowLayout layoutIn(int windowWidth, int windowHeight) {
  WindowLayout l;
  l.windowWidth = std::max(windowWidth, 0);
  l.windowHeight = std::max(windowHeight, 0);
  // The tighter direction decides: 1279x800 allows 1 across and 2 down, so the scale is 1.
  l.scale = std::max(1, std::min(l.windowWidth / kPictureWidth, l.windowHeight / kPictureHeight));
  l.x = std::max(0, (l.windowWidth - kPictureWidth * l.scale) / 2);
  l.y = std::max(0, (l.windowHeight - kPictureHeight * l.scale) / 2);
  return l;
}

PixelRect windowArea(const WindowLayout& l, const PixelRect& a) {
  const int left = std::max(0, l.x + a.x * l.scale);
  const int top = std::max(0, l.y + a.y * l.scale);
  const int right = std::min(l.windowWidth, l.x + (a.x + a.width) * l.scale);
  const int bottom = std::min(l.windowHeight, l.y + (a.y + a.height) * l.scale);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

void paintWindow(const Picture& picture, const WindowLayout& l, WindowPixels out) {
  const PixelRect all = windowArea(l, kWholePicture);
  // The bars: above and below the picture, then left and right of it.
  fillRect(out, {0, 0, l.windowWidth, all.y}, kBlack);
  fillRect(out, {0, all.y + all.height, l.windowWidth, l.windowHeight - all.y - all.height},
           kBlack);
  fillRect(out, {0, all.y, all.x, all.height}, kBlack);
  // Takes what the left bar and picture leave, so an odd pixel lands here: at width 1279 the bars
  // are 319 and 320.
  fillRect(out, {all.x + all.width, all.y, l.windowWidth - all.x - all.width, all.height}, kBlack);
  paintArea(picture, kWholePicture, l, out);
}

void paintArea(const Picture& picture, const PixelRect& area, const WindowLayout& l,
               WindowPixels out) {
  paintScaled(windowArea(l, area), l, out,
              [&picture](int x, int y) { return kWords[picture.at(x, y) & 15]; });
}

void paintFill(const PixelRect& area, int colour, const WindowLayout& l, WindowPixels out) {
  fillRect(out, windowArea(l, area), argbOf(colour));
}
