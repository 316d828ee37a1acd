// The window's image: the layout at each window size, the picture scaled
// pixel for pixel, the black bars, and areas painted alone.
#include "window/window_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WindowImage, LayoutTakesTheLargestWholeScaleAndCentres) {
  struct Case {
    int width, height;
    WindowLayout want;
  };
  const Case cases[] = {
      {640, 400, {640, 400, 1, 0, 0}},
      {1280, 800, {1280, 800, 2, 0, 0}},
      {1920, 1200, {1920, 1200, 3, 0, 0}},
      // One pixel short of 2x in either direction: 1x, centred.
      {1279, 800, {1279, 800, 1, 319, 200}},
      {1280, 799, {1280, 799, 1, 320, 199}},
      // Wider than tall: bars left and right.
      {2000, 800, {2000, 800, 2, 360, 0}},
      // Smaller than the picture: its top left part at 1x.
      {600, 300, {600, 300, 1, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layoutIn(c.width, c.height), c.want) << c.width << "x" << c.height;
}

TEST(WindowImage, AreasGoToTheirScaledPlaceCutToTheWindow) {
  const WindowLayout l = layoutIn(2000, 800);  // 2x at (360, 0)
  EXPECT_EQ(windowArea(l, {8, 16, 8, 2}), (PixelRect{376, 32, 16, 4}));
  EXPECT_EQ(windowArea(l, kWholePicture), (PixelRect{360, 0, 1280, 800}));
  const WindowLayout small = layoutIn(600, 300);
  EXPECT_EQ(windowArea(small, {632, 392, 8, 8}), (PixelRect{}));
  EXPECT_EQ(windowArea(small, {590, 0, 20, 4}), (PixelRect{590, 0, 10, 4}));
}

// A picture with a different colour in every pixel's neighbourhood, so that
// a pixel taken from the wrong place shows.
Picture patterned() {
  Picture p;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      p.pixels[static_cast<std::size_t>(y * kPictureWidth + x)] =
          static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % 16);
  return p;
}

TEST(WindowImage, EveryPictureCellBecomesASquareOfItsColour) {
  const Picture p = patterned();
  for (int scale : {1, 2, 3}) {
    const int bar = 5;  // black columns left and right
    const WindowLayout l = layoutIn(kPictureWidth * scale + 2 * bar, kPictureHeight * scale);
    ASSERT_EQ(l.scale, scale);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(l.windowWidth * l.windowHeight), 7);
    paintWindow(p, l, {px.data(), static_cast<std::size_t>(l.windowWidth)});
    int wrong = 0;
    for (int y = 0; y < l.windowHeight; ++y)
      for (int x = 0; x < l.windowWidth; ++x) {
        const int px_ = x - l.x;
        const std::uint32_t want = px_ < 0 || px_ >= kPictureWidth * scale
                                       ? 0xFF000000u
                                       : argbOf(p.at(px_ / scale, y / scale));
        wrong += px[static_cast<std::size_t>(y * l.windowWidth + x)] != want;
      }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

TEST(WindowImage, AnAreaPaintsOnlyItsOwnPixels) {
  const Picture p = patterned();
  const WindowLayout l = layoutIn(1280, 800);
  const std::uint32_t untouched = 0x12345678u;
  std::vector<std::uint32_t> px(1280 * 800, untouched);
  const WindowPixels out{px.data(), 1280};
  paintArea(p, {16, 32, 24, 16}, l, out);
  paintFill({80, 46, 8, 2}, 6, l, out);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1280; ++x) {
      const bool inArea = x >= 32 && x < 80 && y >= 64 && y < 96;
      const bool inBar = x >= 160 && x < 176 && y >= 92 && y < 96;
      const std::uint32_t want = inArea  ? argbOf(p.at(x / 2, y / 2))
                                 : inBar ? argbOf(6)
                                         : untouched;
      ASSERT_EQ(px[static_cast<std::size_t>(y * 1280 + x)], want) << x << "," << y;
    }
}

TEST(WindowImage, ColoursComeFromThePalette) {
  EXPECT_EQ(argbOf(0), 0xFF000000u);
  EXPECT_EQ(argbOf(2), 0xFFFF0000u);
  EXPECT_EQ(argbOf(4), 0xFF00FF00u);
  EXPECT_EQ(argbOf(9), 0xFF0000FFu);
  EXPECT_EQ(argbOf(8), 0xFF808080u);
  EXPECT_EQ(argbOf(17), argbOf(1));
}

}  // namespace
