/*
 * Holds PictureComposer to composePicture, which draws the whole picture afresh: after an update
 * both must be equal. The area returned is checked as well, for covering every changed pixel
 * during a played race and for its exact size after single changes. The last test switches planes
 * and invalidates, where the whole picture must be composed again.
 */
#include "picture/composer.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/sjis.h"
#include "test_support/plane_pixel.h"
#include "test_support/played_race.h"

// GoogleTest finds this by the namespace of PixelRect, so it stands outside the unnamed namespace
// below.
void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at " << r.x << ", " << r.y;
}

namespace {

// Every pixel that differs between two pictures lies inside the area.
void expectChangesInside(const Picture& before, const Picture& after, const PixelRect& area) {
  // The right and bottom edges are exclusive. An empty area has no inside, so with it any
  // differing pixel fails.
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!inside && before.at(x, y) != after.at(x, y)) {
        // Stops at the first stray pixel, as one wrong area could otherwise report thousands.
        ADD_FAILURE() << "pixel " << x << ", " << y << " changed outside the area";
        return;
      }
    }
}

// Frame by frame through a whole race (every key wait, poll and show), the
// picture brought up to date equals the picture composed afresh, and the
// area returned holds every change.
TEST(PictureComposer, EqualsAFreshPictureAtEveryFrameOfARace) {
  PictureComposer composer;
  Picture previous;
  int frames = 0;
  int partial = 0;
  playRace([](ScriptedFrontend& f) { scriptBenchmarkRace(f); },
           [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
             const PixelRect area = composer.update(s, p);
             const Picture fresh = composePicture(s, p);
             // A failed assertion leaves only this lambda, so the race plays on and later frames
             // are still compared.
             ASSERT_EQ(composer.picture(), fresh) << "frame " << frames;
             expectChangesInside(previous, fresh, area);
             previous = fresh;
             ++frames;
             partial += !area.empty() && area != kWholePicture;
           });
  // These counts keep the test from passing on a race that hardly ran or on a composer that
  // redraws everything each time.
  EXPECT_GT(frames, 200);
  EXPECT_GT(partial, 100);  // most frames change only part of the picture
}

struct Planes {
  TextScreen screen;
  GraphicPlane plane;
};

TEST(PictureComposer, ComposesOnlyTheCellsThatChanged) {
  Planes p;
  PictureComposer composer;
  EXPECT_EQ(composer.update(p.screen, p.plane), kWholePicture);
  EXPECT_TRUE(composer.update(p.screen, p.plane).empty());

  // The cases share one screen, plane and composer and run in order: the repeated character and
  // the changed trail byte need what an earlier case wrote.
  struct Case {
    const char* what;
    void (*change)(Planes&);
    PixelRect area;
  };
  // Cells are 8 by 16 pixels and a changed cell takes its neighbours along. Row 3, column 5 starts
  // at 32, 32, so columns 4 to 6 give x 24 and width 24. あ on columns 40 and 41 gives columns 39
  // to 42, width 32.
  const Case cases[] = {
      {"a character",
       [](Planes& q) { q.screen.placeCursor(3, 5), q.screen.write("x"); },
       {24, 32, 24, 16}},
      {"the same character again",
       [](Planes& q) { q.screen.placeCursor(3, 5), q.screen.write("x"); },
       {}},
      {"only the cursor", [](Planes& q) { q.screen.placeCursor(20, 20); }, {}},
      {"a pixel", [](Planes& q) { setPixel(q.plane, 100, 200, 3); }, {96, 192, 8, 16}},
      {"a line across two cell rows",
       [](Planes& q) { q.plane.drawLine(8, 15, 8, 16, 2); },
       {8, 0, 8, 32}},
      {"a double-byte character",
       [](Planes& q) { q.screen.placeCursor(10, 40), q.screen.write(SJ("あ")); },
       {38 * 8, 144, 32, 16}},
      // あ 0x82A0 becomes い 0x82A2: only the trail cell's byte changes,
      // yet both halves are drawn again.
      {"a double-byte character's trail byte",
       [](Planes& q) { q.screen.placeCursor(10, 40), q.screen.write(SJ("い")); },
       {39 * 8, 144, 24, 16}},
      {"a fill", [](Planes& q) { q.plane.fillRegion(0, 0, 4); }, kWholePicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(p);
    EXPECT_EQ(composer.update(p.screen, p.plane), c.area);
    // The area alone would not show wrong pixels inside it.
    EXPECT_EQ(composer.picture(), composePicture(p.screen, p.plane));
  }
}

TEST(PictureComposer, GivenAnotherPlaneComposesItAll) {
  Planes a, b;
  // A different colour makes the two planes' pictures differ, so pixels kept from the first plane
  // would show.
  b.plane.clear(5);
  PictureComposer composer;
  composer.update(a.screen, a.plane);
  setPixel(a.plane, 0, 0, 1);
  composer.update(a.screen, a.plane);
  EXPECT_EQ(composer.update(a.screen, b.plane), kWholePicture);
  EXPECT_EQ(composer.picture(), composePicture(a.screen, b.plane));
  composer.invalidate();
  // Nothing changed since the last update, so the whole area comes from the invalidate alone.
  EXPECT_EQ(composer.update(a.screen, b.plane), kWholePicture);
}

}  // namespace
