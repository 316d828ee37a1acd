/*
 * Encodes sample pictures in both deflate modes, decodes the bytes and checks chunk order, palette
 * and pixels against the input. Each picture goes through each mode, so a failure names the pair
 * through SCOPED_TRACE.
 */
#include "picture/png.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support/played_race.h"
#include "test_support/png_decode_fixture.h"

namespace {

// A picture with every colour next to every other, left and right of a
// byte, and the screen of the editor.
std::vector<std::pair<const char*, Picture>> samplePictures() {
  Picture colours;
  // The x / 16 term shifts the colours by one every 16 pixels, so the pairs that share a byte
  // vary: row 0 starts with 0, 1 and its pixels 16 and 17 hold 1, 2.
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      colours.pixels[static_cast<std::size_t>(y * kPictureWidth + x)] =
          static_cast<std::uint8_t>((x + x / 16 + y) % 16);
  Picture editor;
  playRace([](ScriptedFrontend& f) { scriptRaceUpToEditor(f); },
           [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
             // Each frame overwrites the last, so the picture kept is the final one played.
             editor = composePicture(s, p);
           });
  return {{"all colours", colours}, {"editor", editor}, {"blank", Picture{}}};
}

TEST(Png, DecodesToTheSamePicturePixelForPixel) {
  const std::vector<std::string> chunks = {"IHDR", "PLTE", "IDAT", "IEND"};
  const std::vector<Rgb> palette(kPalette.begin(), kPalette.end());
  for (const auto& [what, picture] : samplePictures()) {
    for (PngDeflate deflate : {PngDeflate::Compressed, PngDeflate::Stored}) {
      SCOPED_TRACE(std::string(what) + (deflate == PngDeflate::Stored ? ", stored" : ""));
      const std::string png = encodePng(picture, deflate);
      const DecodedPng decoded = decodePng(png);
      ASSERT_EQ(decoded.error, "");
      EXPECT_EQ(decoded.chunkTypes, chunks);
      EXPECT_EQ(decoded.palette, palette);
      EXPECT_TRUE(decoded.picture == picture);
#ifdef TRIVEN_HAVE_ZLIB
      EXPECT_EQ(decoded.storedBlocks, deflate == PngDeflate::Stored);
#else
      EXPECT_TRUE(decoded.storedBlocks);
#endif
    }
  }
}

}  // namespace
