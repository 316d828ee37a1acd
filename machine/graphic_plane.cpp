#include "machine/graphic_plane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/bit_words.h"

namespace {
constexpr int kSeenWordsPerRow = kPlaneWidth / 64;
constexpr std::size_t kSeenWords = kSeenWordsPerRow * kPlaneHeight;
static_assert(kPlaneWidth % 64 == 0, "a row of pixels fills whole words of bits");

// Sets the bits from `from` up to (not including) `to`.
void setBits(std::uint64_t* bits, int from, int to) {
  while (from < to) {
    const int shift = from & 63;
    const int n = std::min(64 - shift, to - from);
    const std::uint64_t ones = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    bits[from >> 6] |= ones << shift;
    from += n;
  }
}
}  // namespace

GraphicPlane::GraphicPlane()
    : pixels_(kPlaneWidth * kPlaneHeight, 0),
      blockVersions_(kBlockColumns * kBlockRows, 0),
      blockRowVersions_(kBlockRows, 0) {}

void GraphicPlane::touch(int y, int left, int right) {
  const int blockRow = y / kBlockHeight;
  std::uint64_t* blocks = blockVersions_.data() + blockRow * kBlockColumns;
  std::fill(blocks + left / kBlockWidth, blocks + right / kBlockWidth + 1, version_);
  blockRowVersions_[blockRow] = version_;
}

void GraphicPlane::touchAll() {
  std::fill(blockVersions_.begin(), blockVersions_.end(), version_);
  std::fill(blockRowVersions_.begin(), blockRowVersions_.end(), version_);
}

void GraphicPlane::clear(int colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour));
  ++version_;
  touchAll();
}

void GraphicPlane::drawLine(int x1, int y1, int x2, int y2, int colour) {
  const auto c = static_cast<std::uint8_t>(colour);
  ++version_;
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1;
  int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  // The block last marked: a line stays in one for several pixels.
  int markedBlock = -1;
  for (int x = x1, y = y1;;) {
    if (onPlane(x, y)) {
      pixels_[index(x, y)] = c;
      if (const int block = y / kBlockHeight * kBlockColumns + x / kBlockWidth;
          block != markedBlock) {
        touch(y, x, x);
        markedBlock = block;
      }
    }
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
  // a bit per pixel keeps the fill from walking them again; the bits are
  // all clear between fills, so only the rows a fill touched are cleared.
  ++version_;
  if (b == p) {
    scanFill<false>(x, y, p, b);
  } else {
    if (seen_.empty()) seen_.assign(kSeenWords, 0);
    scanFill<true>(x, y, p, b);
  }
}

template <bool Track>
void GraphicPlane::scanFill(int x, int y, std::uint8_t p, std::uint8_t b) {
  std::uint8_t* const pixels = pixels_.data();
  std::uint64_t* const seen = seen_.data();
  auto inside = [&](int i) {
    if constexpr (Track) return pixels[i] != b && !((seen[i >> 6] >> (i & 63)) & 1);
    return pixels[i] != b;
  };
  auto set = [&](int i) {
    pixels[i] = p;
    if constexpr (Track) seen[i >> 6] |= std::uint64_t{1} << (i & 63);
  };
  // Fills row pixels from px on up to the first one not inside (or the
  // plane's edge) and gives its column: the first border pixel (or, when
  // tracking, the first pixel already filled), found and filled a run at a
  // time rather than pixel by pixel.
  auto fillRight = [&](int base, int px) {
    std::uint8_t* const from = pixels + base + px;
    const auto* stop = static_cast<const std::uint8_t*>(
        std::memchr(from, b, static_cast<std::size_t>(kPlaneWidth - px)));
    int end = stop ? static_cast<int>(stop - (pixels + base)) : kPlaneWidth;
    if constexpr (Track) end = firstSetBit(seen, base + px, base + end) - base;
    if (end > px) {
      std::memset(from, p, static_cast<std::size_t>(end - px));
      if constexpr (Track) setBits(seen, base + px, base + end);
    }
    return end;
  };

  // Marks the blocks of a filled run as changed; the rows of one row of
  // blocks often fill the same blocks, which are marked once.
  struct Marked {
    int blockRow = -1;
    int first = 0;
    int last = -1;
  } marked;
  auto mark = [&](int row, int left, int right) {
    const Marked run{row / kBlockHeight, left / kBlockWidth, right / kBlockWidth};
    if (run.blockRow == marked.blockRow && run.first >= marked.first && run.last <= marked.last)
      return;
    touch(row, left, right);
    marked = run;
  };

  // Scan-line fill: each entry is a run of row y, already filled, whose
  // neighbours on row y + dy are still to be looked at. Only the parts of a new
  // run that stick out past its parent are looked at again on the parent's
  // row, so each pixel is tested a small, fixed number of times.
  stack_.clear();
  int topRow = y;
  int bottomRow = y;
  auto push = [&](int row, int left, int right, int dy) {
    if (row + dy >= 0 && row + dy < kPlaneHeight) stack_.push_back({row, left, right, dy});
  };
  push(y, x, x, 1);
  push(y + 1, x, x, -1);
  while (!stack_.empty()) {
    const Span s = stack_.back();
    stack_.pop_back();
    const int row = s.y + s.dy;
    const int base = row * kPlaneWidth;
    topRow = std::min(topRow, row);
    bottomRow = std::max(bottomRow, row);
    int px = s.left;
    while (px >= 0 && inside(base + px)) set(base + px--);
    // Whether the run's first pixel was inside: if not, look for the next
    // pixel of the run that is before filling to the right.
    bool filling = px < s.left;
    int left = px + 1;
    if (filling) {
      if (left < s.left) push(row, left, s.left - 1, -s.dy);
      px = s.left + 1;
    }
    do {
      if (filling) {
        px = fillRight(base, px);
        mark(row, left, px - 1);
        push(row, left, px - 1, s.dy);
        if (px > s.right + 1) push(row, s.right + 1, px - 1, -s.dy);
      }
      filling = true;
      for (++px; px <= s.right && !inside(base + px); ++px) {
      }
      left = px;
    } while (px <= s.right);
  }
  if constexpr (Track)
    std::fill(seen_.begin() + topRow * kSeenWordsPerRow,
              seen_.begin() + (bottomRow + 1) * kSeenWordsPerRow, 0);
}
