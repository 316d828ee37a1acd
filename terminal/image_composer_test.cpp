#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/device.h"
#include "terminal/term_image.h"
#include "test_support/played_race.h"

namespace {

const ImageOptions kOptions[] = {{24, false}, {25, false}, {24, true}, {25, true}};

// Frame by frame through a whole race, the image brought up to date equals
// the image composed afresh, for each terminal height, with and without
// colours.
TEST(ImageComposer, EqualsAFreshImageAtEveryFrameOfARace) {
  for (const ImageOptions& options : kOptions) {
    SCOPED_TRACE(std::to_string(options.rows) + (options.noColour ? " rows, no colour" : " rows"));
    ImageComposer composer;
    int frames = 0;
    playRace([](ScriptedFrontend& f) { scriptBenchmarkRace(f); },
             [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
               ASSERT_EQ(composer.update(s, p, options), composeImage(s, p, options))
                   << "frame " << frames;
               ++frames;
             });
    EXPECT_GT(frames, 200);
  }
}

// Random text and lines give characters over lines, lines moved to blank
// neighbours, lines under both halves of a double-byte character, and
// backgrounds that change which colour most of the screen has.
TEST(ImageComposer, EqualsAFreshImageAfterEveryRandomDrawing) {
  std::mt19937 random(1995);
  auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string texts[] = {"x", "ab", "\x88\x9f\x88\xa0", " ", "\x82", "12345"};
  for (int round = 0; round < 40; ++round) {
    TextScreen screen;
    GraphicPlane plane;
    ImageComposer composer;
    const ImageOptions& options = kOptions[round % 4];
    for (int step = 0; step < 60; ++step) {
      const int x = any(kPlaneWidth), y = any(kPlaneHeight);
      switch (any(6)) {
        case 0:
          screen.placeCursor(any(kScreenRows) + 1, any(kScreenColumns) + 1);
          screen.setColour(any(8));
          screen.write(texts[any(6)]);
          break;
        case 1:
          plane.drawLine(x, y, x, y + any(40), any(10));  // vertical
          break;
        case 2:
          plane.drawLine(x, y, x + any(60), y, any(10));  // horizontal
          break;
        case 3:
          plane.fillRegion(x, y, any(10), any(10));
          break;
        case 4:
          plane.drawBox(x, y, any(kPlaneWidth), any(kPlaneHeight), any(10));
          break;
        default:
          screen.blankRow(any(kScreenRows) + 1);
          break;
      }
      ASSERT_EQ(composer.update(screen, plane, options), composeImage(screen, plane, options))
          << "round " << round << ", step " << step;
    }
  }
}

// A change at the row's ends and where its columns cross from one word of
// bits to the next reaches its neighbours: a line hidden under a character
// shows at the facing edge of a blank beside it, and goes when either
// changes. Characters in every other cell of row 5, odd or even, each over
// a line near its left edge or its right.
TEST(ImageComposer, AChangeReachesItsNeighboursAtEveryEdgeOfTheRow) {
  for (const int firstCharacter : {1, 2}) {
    for (const bool lineOnLeft : {true, false}) {
      for (const int column : {1, 2, 3, 62, 63, 64, 65, 66, 78, 79, 80}) {
        for (const bool toBlank : {false, true}) {
          SCOPED_TRACE("characters from column " + std::to_string(firstCharacter) +
                       (lineOnLeft ? ", lines left" : ", lines right") + ", column " +
                       std::to_string(column) + (toBlank ? " to blank" : " to x"));
          TextScreen screen;
          GraphicPlane plane;
          for (int c = firstCharacter; c <= kScreenColumns; c += 2) {
            const int x = (c - 1) * kCellWidth + (lineOnLeft ? 1 : kCellWidth - 2);
            plane.drawLine(x, 4 * kCellHeight, x, 5 * kCellHeight - 1, 3);
            screen.placeCursor(5, c);
            screen.write("x");
          }
          ImageComposer composer;
          const ImageOptions options{25, false};
          ASSERT_EQ(composer.update(screen, plane, options), composeImage(screen, plane, options));
          screen.placeCursor(5, column);
          screen.write(toBlank ? " " : "x");
          ASSERT_EQ(composer.update(screen, plane, options), composeImage(screen, plane, options));
        }
      }
    }
  }
}

}  // namespace
