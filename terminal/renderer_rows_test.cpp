// A renderer drawing a composer's image compares only the cells the composer
// changed: it must send exactly what one comparing every row sends.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "terminal/renderer.h"
#include "terminal/term_image.h"
#include "test_support/played_race.h"

namespace {

// Two renderers for one terminal: one given the composer, the other its
// image. Each frame checks that both send the same bytes.
struct TwinRenderers {
  Renderer byRows;
  Renderer byImage;
  TwinRenderers(ColourMode colours, const TerminalTraits& traits)
      : byRows(colours, Charset::Utf8, traits), byImage(colours, Charset::Utf8, traits) {}
  void frame(const ImageComposer& composer, int row, int column, const std::string& step) {
    const std::string rows(byRows.frame(composer, row, column));
    ASSERT_EQ(rows, byImage.frame(composer.image(), row, column)) << step;
  }
  // Another image drawn on the same terminal (the hand-back's, say).
  void other(const TermImage& image) {
    byRows.frame(image, 1, 1);
    byImage.frame(image, 1, 1);
  }
};

TEST(RendererRows, SendsWhatEveryRowComparedSendsAtEveryFrameOfARace) {
  struct Case {
    ImageOptions options;
    ColourMode colours;
    TerminalTraits traits;
  };
  TerminalTraits xterm;
  xterm.widensUnderline = true;
  const Case cases[] = {
      {{24, false}, ColourMode::Standard, {}},
      {{25, false}, ColourMode::Direct, xterm},
      {{24, true}, ColourMode::None, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.options.rows) + " rows");
    TwinRenderers twins(c.colours, c.traits);
    ImageComposer composer;
    int frames = 0;
    playRace([](ScriptedFrontend& f) { scriptBenchmarkRace(f); },
             [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
               composer.update(s, p, c.options);
               twins.frame(composer, s.cursorRow(), s.cursorColumn(),
                           "frame " + std::to_string(frames++));
             });
    EXPECT_GT(frames, 200);
  }
}

// Rows the composer left alone are still drawn where the terminal shows
// something else there: another image drawn meanwhile, another composer,
// a composer made anew or told to compose it all, the renderer's forgetting.
TEST(RendererRows, DrawsTheRowsTheComposerLeftWhereTheTerminalShowsOthers) {
  TextScreen first;
  first.placeCursor(3, 5);
  first.write("first screen");
  first.placeCursor(20, 1);
  first.write("row twenty");
  TextScreen second;
  second.placeCursor(3, 5);
  second.write("second");
  second.placeCursor(12, 40);
  second.write("row twelve");
  GraphicPlane plane;
  plane.drawLine(0, 47, 300, 47, 6);  // underlines row 3
  const ImageOptions options{24, false};
  const TermImage secondImage = composeImage(second, plane, options);

  struct Case {
    const char* name;
    // Between two frames of `composer` updated with `first`, whose rows
    // stay as they are.
    void (*between)(TwinRenderers&, std::optional<ImageComposer>& composer, ImageComposer& another,
                    const TextScreen& second, const GraphicPlane& plane, const TermImage& image);
  };
  const Case cases[] = {
      {"another image",
       [](TwinRenderers& t, std::optional<ImageComposer>&, ImageComposer&, const TextScreen&,
          const GraphicPlane&, const TermImage& image) { t.other(image); }},
      {"another composer",
       [](TwinRenderers& t, std::optional<ImageComposer>&, ImageComposer& another,
          const TextScreen& s, const GraphicPlane& p, const TermImage&) {
         another.update(s, p, {24, false});
         t.frame(another, 1, 1, "another composer");
       }},
      {"the composer made anew",
       [](TwinRenderers& t, std::optional<ImageComposer>& composer, ImageComposer&,
          const TextScreen& s, const GraphicPlane& p, const TermImage&) {
         // In the same place, as the renderer knows it.
         composer.emplace();
         composer->update(s, p, {24, false});
         t.frame(*composer, 1, 1, "made anew");
       }},
      {"the composer told to compose it all",
       [](TwinRenderers& t, std::optional<ImageComposer>& composer, ImageComposer&,
          const TextScreen& s, const GraphicPlane& p, const TermImage&) {
         composer->update(s, p, {24, false});
         t.frame(*composer, 1, 1, "second screen");
         composer->invalidate();
       }},
      {"the renderer forgetting",
       [](TwinRenderers& t, std::optional<ImageComposer>&, ImageComposer&, const TextScreen&,
          const GraphicPlane&, const TermImage&) {
         t.byRows.invalidate();
         t.byImage.invalidate();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwinRenderers twins(ColourMode::Standard, {});
    std::optional<ImageComposer> composer;
    composer.emplace();
    ImageComposer another;
    composer->update(first, plane, options);
    twins.frame(*composer, 1, 1, "before");
    c.between(twins, composer, another, second, plane, secondImage);
    composer->update(first, plane, options);
    twins.frame(*composer, 1, 1, "after");
    // Whatever came between, the terminal shows the first screen again.
    EXPECT_EQ(twins.byRows.shown(), composer->image());
  }
}

// Two updates between frames: the cells the first changed are drawn too,
// though the last one left them.
TEST(RendererRows, DrawsTheCellsOfEveryUpdateSinceTheLastFrame) {
  TextScreen screen;
  GraphicPlane plane;
  const ImageOptions options{24, false};
  TwinRenderers twins(ColourMode::Standard, {});
  ImageComposer composer;
  composer.update(screen, plane, options);
  twins.frame(composer, 1, 1, "blank");
  screen.placeCursor(5, 10);
  screen.write("first");
  composer.update(screen, plane, options);
  screen.placeCursor(9, 30);
  screen.write("second");
  composer.update(screen, plane, options);
  twins.frame(composer, 1, 1, "after two updates");
  EXPECT_EQ(twins.byRows.shown(), composer.image());
}

}  // namespace
