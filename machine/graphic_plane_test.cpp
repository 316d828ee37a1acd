#include "machine/graphic_plane.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "test_support/plane_pixel.h"

namespace {

// The fill as defined: every pixel reachable from the start through
// pixels not of the border colour, four ways, takes the paint colour.
std::vector<int> referenceFill(const GraphicPlane& plane, int x, int y, int paint,
                               std::optional<int> border) {
  std::vector<int> pixels(kPlaneWidth * kPlaneHeight);
  for (int py = 0; py < kPlaneHeight; ++py)
    for (int px = 0; px < kPlaneWidth; ++px) pixels[py * kPlaneWidth + px] = plane.pixel(px, py);
  const int b = border.value_or(paint);
  if (pixels[y * kPlaneWidth + x] == b) return pixels;
  std::vector<std::uint8_t> seen(pixels.size());
  std::vector<std::pair<int, int>> queue{{x, y}};
  seen[y * kPlaneWidth + x] = 1;
  while (!queue.empty()) {
    auto [px, py] = queue.back();
    queue.pop_back();
    pixels[py * kPlaneWidth + px] = paint;
    const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= kPlaneWidth || n[1] < 0 || n[1] >= kPlaneHeight) continue;
      const int i = n[1] * kPlaneWidth + n[0];
      if (seen[i] || pixels[i] == b) continue;
      seen[i] = 1;
      queue.push_back({n[0], n[1]});
    }
  }
  return pixels;
}

// The first pixel that differs, reported by its place.
void expectPlane(const GraphicPlane& plane, const std::vector<int>& expected, const char* what) {
  for (int y = 0; y < kPlaneHeight; ++y) {
    const std::uint8_t* row = plane.row(y);
    const int* wanted = expected.data() + y * kPlaneWidth;
    for (int x = 0; x < kPlaneWidth; ++x)
      if (row[x] != wanted[x]) {
        ADD_FAILURE() << what << ": pixel " << x << ", " << y << " is " << int{row[x]} << ", not "
                      << wanted[x];
        return;
      }
  }
}

// Random lines and boxes make mazes of pockets, spirals and dead ends; fills
// from random starts, with and without a border colour, with a paint that is
// already on the plane or not, must match the plain definition.
TEST(GraphicPlaneFill, MatchesTheDefinitionOnRandomMazes) {
  std::mt19937 random(95);
  for (int round = 0; round < 16; ++round) {
    GraphicPlane plane;
    plane.clear(static_cast<int>(random() % 3));
    for (int i = 0; i < 60; ++i) {
      const int x1 = static_cast<int>(random() % kPlaneWidth);
      const int y1 = static_cast<int>(random() % kPlaneHeight);
      const int x2 = static_cast<int>(random() % kPlaneWidth);
      const int y2 = static_cast<int>(random() % kPlaneHeight);
      const int colour = static_cast<int>(random() % 4);
      if (i % 3 == 0)
        plane.drawBox(x1, y1, x2, y2, colour);
      else
        plane.drawLine(x1, y1, x2, y2, colour);
    }
    // Several fills on one plane: what one fill leaves behind must not
    // change the next.
    for (int fill = 0; fill < 3; ++fill) {
      const int x = static_cast<int>(random() % kPlaneWidth);
      const int y = static_cast<int>(random() % kPlaneHeight);
      const int paint = static_cast<int>(random() % 4);
      std::optional<int> border;
      if ((round + fill) % 2) border = static_cast<int>(random() % 4);
      const std::vector<int> expected = referenceFill(plane, x, y, paint, border);
      plane.fillRegion(x, y, paint, border);
      expectPlane(plane, expected, border ? "with a border" : "paint as border");
    }
  }
}

TEST(GraphicPlaneFill, EdgesCornersAndStartsThatDoNothing) {
  struct Case {
    int x, y;
  };
  // Starts in the corners and on the edges fill the whole open plane.
  for (const Case& c : {Case{0, 0}, Case{639, 399}, Case{0, 399}, Case{639, 0}, Case{320, 399}}) {
    GraphicPlane plane;
    plane.fillRegion(c.x, c.y, 9);
    EXPECT_EQ(plane.pixel(0, 0), 9);
    EXPECT_EQ(plane.pixel(639, 399), 9);
    EXPECT_EQ(plane.pixel(320, 200), 9);
  }
  GraphicPlane plane;
  plane.drawBox(10, 10, 20, 20, 6);
  const std::uint64_t version = plane.version();
  plane.fillRegion(10, 10, 0, 6);  // on the border
  plane.fillRegion(-1, 5, 0, 6);   // off the plane
  plane.fillRegion(5, 400, 0, 6);  // off the plane
  EXPECT_EQ(plane.version(), version);
  // A cell filled black, then given back its colour: the same pixels.
  plane.clear(9);
  plane.drawBox(10, 10, 20, 20, 6);
  plane.fillRegion(11, 11, 0, 6);
  EXPECT_EQ(plane.pixel(19, 19), 0);
  EXPECT_EQ(plane.pixel(21, 21), 9);
  plane.fillRegion(11, 11, 9, 6);
  EXPECT_EQ(plane.pixel(19, 19), 9);
  EXPECT_EQ(plane.pixel(15, 20), 6);
}

// A front-end redraws only the blocks marked since it last looked: every
// pixel that changes must mark its block, and its row of blocks, with a
// version newer than the one seen before the change.
TEST(GraphicPlaneChanges, EveryChangedPixelMarksItsBlock) {
  std::mt19937 random(1995);
  GraphicPlane plane;
  auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 300; ++step) {
    const std::vector<std::uint8_t> before(plane.row(0), plane.row(0) + kPlaneWidth * kPlaneHeight);
    const std::uint64_t seen = plane.version();
    const int x = any(kPlaneWidth + 20) - 10, y = any(kPlaneHeight + 20) - 10;
    switch (any(6)) {
      case 0:
        setPixel(plane, x, y, any(4));
        break;
      case 1:
        plane.drawLine(x, y, any(kPlaneWidth + 40) - 20, any(kPlaneHeight), any(4));
        break;
      case 2:
        plane.drawBox(x, y, any(kPlaneWidth), any(kPlaneHeight), any(4));
        break;
      case 3:
        plane.fillRegion(x, y, any(4));
        break;
      case 4:
        plane.fillRegion(x, y, any(4), any(4));
        break;
      default:
        if (step % 50 == 0) plane.clear(any(4));
        break;
    }
    for (int py = 0; py < kPlaneHeight; ++py)
      for (int px = 0; px < kPlaneWidth; ++px) {
        if (plane.pixel(px, py) == before[static_cast<std::size_t>(py * kPlaneWidth + px)])
          continue;
        ASSERT_GT(plane.blockVersion(py / kBlockHeight, px / kBlockWidth), seen)
            << "step " << step << ": pixel " << px << ", " << py;
        ASSERT_GT(plane.blockRowVersion(py / kBlockHeight), seen);
      }
    for (int by = 0; by < kBlockRows; ++by) {
      ASSERT_LE(plane.blockRowVersion(by), plane.version());
      for (int bx = 0; bx < kBlockColumns; ++bx)
        ASSERT_LE(plane.blockVersion(by, bx), plane.blockRowVersion(by));
    }
  }
}

}  // namespace
