#include "fuzz/png_case.h"

#include <cstring>
#include <string_view>

#include "picture/composer.h"
#include "picture/png.h"
#include "picture/png_decode_fixture.h"

namespace {

// Reads the case's bytes; past the end every byte is 0.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  int byte() { return at < size ? data[at++] : 0; }
  // A coordinate a little beyond the plane on both sides.
  int coordinate(int extent) { return (byte() << 8 | byte()) % (extent + 64) - 32; }
};

std::string changedOutside(const Picture& before, const Picture& after, const PixelRect& area) {
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* a = before.row(y);
    const std::uint8_t* b = after.row(y);
    const bool rowInside = y >= area.y && y < area.y + area.height;
    const int left = rowInside ? area.x : kPictureWidth;
    const int right = rowInside ? area.x + area.width : kPictureWidth;
    if (std::memcmp(a, b, static_cast<std::size_t>(left)) != 0 ||
        std::memcmp(a + right, b + right, static_cast<std::size_t>(kPictureWidth - right)) != 0)
      return "pixel row " + std::to_string(y) + " changed outside the area composed";
  }
  return "";
}

}  // namespace

std::string runPngCase(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  TextScreen screen;
  GraphicPlane plane;
  PictureComposer composer;
  composer.update(screen, plane);
  for (int step = 0; !in.done() && step < 32; ++step) {
    const Picture before = composer.picture();
    switch (in.byte() % 9) {
      case 0: {
        std::string text(static_cast<std::size_t>(in.byte() % 48), '\0');
        for (char& c : text) c = static_cast<char>(in.byte());
        screen.write(text);
        break;
      }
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
        plane.drawLine(in.coordinate(kPlaneWidth), in.coordinate(kPlaneHeight),
                       in.coordinate(kPlaneWidth), in.coordinate(kPlaneHeight), in.byte());
        break;
      case 5:
        plane.drawBox(in.coordinate(kPlaneWidth), in.coordinate(kPlaneHeight),
                      in.coordinate(kPlaneWidth), in.coordinate(kPlaneHeight), in.byte());
        break;
      case 6: {
        const int x = in.coordinate(kPlaneWidth), y = in.coordinate(kPlaneHeight);
        const int paint = in.byte(), border = in.byte();
        if (border % 2)
          plane.fillRegion(x, y, paint, border / 2);
        else
          plane.fillRegion(x, y, paint);
        break;
      }
      case 7:
        plane.clear(in.byte());
        break;
      default:
        screen.blankRow(in.byte() % 25 + 1);
        screen.newLine();
        break;
    }
    const PixelRect area = composer.update(screen, plane);
    if (!(composer.picture() == composePicture(screen, plane)))
      return "step " + std::to_string(step) + ": the incremental picture differs";
    if (std::string p = changedOutside(before, composer.picture(), area); !p.empty())
      return "step " + std::to_string(step) + ": " + p;
  }
  for (PngDeflate deflate : {PngDeflate::Compressed, PngDeflate::Stored}) {
    const DecodedPng png = decodePng(encodePng(composer.picture(), deflate));
    const char* form = deflate == PngDeflate::Stored ? "stored" : "compressed";
    if (!png.error.empty()) return std::string(form) + " PNG: " + png.error;
    if (!(png.picture == composer.picture()))
      return std::string(form) + " PNG decodes to another picture";
  }
  return "";
}
