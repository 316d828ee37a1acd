// The bytes of a fuzz case, read one at a time, and the plane's drawing
// steps that the picture's and the renderer's cases share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/graphic_plane.h"

struct CaseBytes {
  const std::uint8_t* data;
  std::size_t size;
  // A coordinate reaches this far beyond the plane on both sides.
  int margin;
  std::size_t at = 0;

  bool done() const { return at >= size; }
  // Past the end every byte is 0.
  int byte() { return at < size ? data[at++] : 0; }
  int coordinate(int extent) { return (byte() << 8 | byte()) % (extent + 2 * margin) - margin; }
  // A length byte below `longest`, then that many bytes.
  std::string text(int longest) {
    std::string t(static_cast<std::size_t>(byte() % longest), '\0');
    for (char& c : t) c = static_cast<char>(byte());
    return t;
  }
};

enum class PlaneStep { Line, Box, Fill };

// A line or a box between two points, or a fill from one (with a border
// colour of its own when the border byte is odd), in a colour from the bytes.
inline void drawOnPlane(PlaneStep step, CaseBytes& in, GraphicPlane& plane) {
  const int x1 = in.coordinate(kPlaneWidth), y1 = in.coordinate(kPlaneHeight);
  if (step == PlaneStep::Fill) {
    const int paint = in.byte(), border = in.byte();
    plane.fillRegion(x1, y1, paint, border % 2 ? std::optional<int>(border / 2) : std::nullopt);
    return;
  }
  const int x2 = in.coordinate(kPlaneWidth), y2 = in.coordinate(kPlaneHeight);
  if (step == PlaneStep::Line)
    plane.drawLine(x1, y1, x2, y2, in.byte());
  else
    plane.drawBox(x1, y1, x2, y2, in.byte());
}
