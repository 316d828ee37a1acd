#include "machine/graphic_plane.h"

#include <algorithm>
#include <cstdlib>

GraphicPlane::GraphicPlane() : pixels_(kPlaneWidth * kPlaneHeight, 0) {}

void GraphicPlane::clear(int colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour));
  ++version_;
}

void GraphicPlane::setPixel(int x, int y, int colour) {
  if (!onPlane(x, y)) return;
  pixels_[index(x, y)] = static_cast<std::uint8_t>(colour);
  ++version_;
}

void GraphicPlane::drawLine(int x1, int y1, int x2, int y2, int colour) {
  const auto c = static_cast<std::uint8_t>(colour);
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1;
  int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int x = x1, y = y1;;) {
    if (onPlane(x, y)) pixels_[index(x, y)] = c;
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  ++version_;
}

void GraphicPlane::drawBox(int x1, int y1, int x2, int y2, int colour) {
  drawLine(x1, y1, x2, y1, colour);
  drawLine(x2, y1, x2, y2, colour);
  drawLine(x2, y2, x1, y2, colour);
  drawLine(x1, y2, x1, y1, colour);
}

void GraphicPlane::fillRegion(int x, int y, int paint, std::optional<int> border) {
  const auto p = static_cast<std::uint8_t>(paint);
  const auto b = static_cast<std::uint8_t>(border.value_or(paint));
  if (!onPlane(x, y) || pixels_[index(x, y)] == b) return;
  // When the border is the paint colour, a painted pixel is a border pixel,
  // so nothing is visited twice. Otherwise painted pixels stay passable and
  // a separate mark keeps the fill from walking them again.
  const bool track = (b != p);
  if (track) seen_.assign(pixels_.size(), 0);
  auto passable = [&](int px, int py) {
    int i = index(px, py);
    return pixels_[i] != b && (!track || !seen_[i]);
  };
  auto mark = [&](int px, int py) {
    int i = index(px, py);
    pixels_[i] = p;
    if (track) seen_[i] = 1;
  };

  stack_.clear();
  stack_.push_back({x, y});
  while (!stack_.empty()) {
    Span s = stack_.back();
    stack_.pop_back();
    if (!passable(s.x, s.y)) continue;
    int left = s.x;
    while (left > 0 && passable(left - 1, s.y)) --left;
    int right = s.x;
    while (right < kPlaneWidth - 1 && passable(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) mark(px, s.y);
    // One seed for each run of passable pixels in the rows above and below.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= kPlaneHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        bool open = passable(px, ny);
        if (open && !inRun) stack_.push_back({px, ny});
        inRun = open;
      }
    }
  }
  ++version_;
}
