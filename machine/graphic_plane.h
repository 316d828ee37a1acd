// The 640×400 graphic plane beneath the text: one colour number per pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int kPlaneWidth = 640;
inline constexpr int kPlaneHeight = 400;

// Changes are tracked in blocks of 8 × 16 pixels, the pixels under one text
// cell, so that a front-end redraws only the cells whose pixels changed.
inline constexpr int kBlockWidth = 8;
inline constexpr int kBlockHeight = 16;
inline constexpr int kBlockColumns = kPlaneWidth / kBlockWidth;
inline constexpr int kBlockRows = kPlaneHeight / kBlockHeight;

class GraphicPlane {
 public:
  GraphicPlane();

  void clear(int colour = 0);
  int pixel(int x, int y) const { return pixels_[index(x, y)]; }
  // The 640 pixels of row y (0 to 399), left to right.
  const std::uint8_t* row(int y) const { return pixels_.data() + index(0, y); }

  // A straight line, both end pixels included; pixels off the plane are skipped.
  void drawLine(int x1, int y1, int x2, int y2, int colour);
  // The outline of the rectangle with these opposite corners.
  void drawBox(int x1, int y1, int x2, int y2, int colour);
  // Flood fill from (x, y): every pixel reachable through pixels not of the
  // border colour takes the paint colour. Without a border colour the paint
  // colour is the border. A start off the plane or on the border does nothing.
  void fillRegion(int x, int y, int paint, std::optional<int> border = std::nullopt);

  // Bumped by every change, so a front-end can tell whether to look again.
  std::uint64_t version() const { return version_; }
  // The version of the last change to a pixel of the block (0-based block
  // row and column); 0 when none has changed since the plane was made. A
  // change may mark a block whose pixels it left as they were, never the
  // other way round.
  std::uint64_t blockVersion(int blockRow, int blockColumn) const {
    return blockVersions_[blockRow * kBlockColumns + blockColumn];
  }
  // The latest block version of the row of blocks.
  std::uint64_t blockRowVersion(int blockRow) const { return blockRowVersions_[blockRow]; }

 private:
  // The fill proper; Track: painted pixels are marked in seen_.
  template <bool Track>
  void scanFill(int x, int y, std::uint8_t paint, std::uint8_t border);
  static int index(int x, int y) { return y * kPlaneWidth + x; }
  // Marks the blocks holding pixels left to right of row y as changed in
  // the current version.
  void touch(int y, int left, int right);
  void touchAll();
  static bool onPlane(int x, int y) {
    return x >= 0 && x < kPlaneWidth && y >= 0 && y < kPlaneHeight;
  }

  std::vector<std::uint8_t> pixels_;
  // Scratch for fills whose border differs from the paint: one bit for
  // each pixel already filled.
  std::vector<std::uint64_t> seen_;
  // A filled run of pixels left to right on row y; its neighbours on row
  // y + dy are yet to be looked at.
  struct Span {
    int y;
    int left;
    int right;
    int dy;
  };
  std::vector<Span> stack_;
  std::uint64_t version_ = 0;
  std::vector<std::uint64_t> blockVersions_;
  std::vector<std::uint64_t> blockRowVersions_;
};
