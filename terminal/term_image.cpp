#include "terminal/term_image.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "machine/sjis.h"

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// A line fills at least half of the cell's width (horizontal) or height
// (vertical); text strokes and stray pixels do not.
constexpr int kHorizontalLineMin = kCellWidth / 2;
constexpr int kVerticalLineMin = kCellHeight / 2;

int colourAt(const GraphicPlane& plane, int x, int y) { return plane.pixel(x, y) & 0x0F; }

// The colour of every pixel of the cell, when they all have one (most cells:
// those without a line or a boundary); -1 otherwise. A pixel row of a cell
// is 8 bytes, compared as one word.
int uniformColour(const GraphicPlane& plane, int row, int column) {
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  std::uint64_t first = 0;
  std::memcpy(&first, plane.row(y0) + x0, sizeof first);
  for (int y = y0 + 1; y < y0 + kCellHeight; ++y) {
    std::uint64_t word = 0;
    std::memcpy(&word, plane.row(y) + x0, sizeof word);
    if (word != first) return -1;
  }
  const std::uint64_t splat = (first & 0xFF) * 0x0101010101010101ULL;
  return first == splat ? static_cast<int>(first & 0x0F) : -1;
}

// The colour covering most of the cell's pixels (the lower number on a tie).
int dominantColour(const GraphicPlane& plane, int row, int column) {
  std::array<int, 16> counts{};
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int y = y0; y < y0 + kCellHeight; ++y) {
    // Most pixel rows of a cell have one colour: counted as a whole.
    const std::uint8_t* pixels = plane.row(y) + x0;
    std::uint64_t word = 0;
    std::memcpy(&word, pixels, sizeof word);
    if (word == (word & 0xFF) * 0x0101010101010101ULL) {
      counts[pixels[0] & 0x0F] += kCellWidth;
      continue;
    }
    for (int x = 0; x < kCellWidth; ++x) ++counts[pixels[x] & 0x0F];
  }
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The colour of a line along pixel row y of the cell's columns, when one
// colour other than `background` covers half the row or more.
int horizontalLineAt(const GraphicPlane& plane, int column, int y, int background) {
  std::array<int, 16> counts{};
  const int x0 = (column - 1) * kCellWidth;
  for (int x = x0; x < x0 + kCellWidth; ++x)
    ++counts[static_cast<std::size_t>(colourAt(plane, x, y))];
  counts[static_cast<std::size_t>(background)] = 0;
  auto most = std::max_element(counts.begin(), counts.end());
  return *most >= kHorizontalLineMin ? static_cast<int>(most - counts.begin()) : kNoLine;
}

struct VerticalLine {
  int offset = -1;  // pixel column inside the cell, -1 for none
  int colour = 0;
};

VerticalLine verticalLineIn(const GraphicPlane& plane, int row, int column, int background) {
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int offset = 0; offset < kCellWidth; ++offset) {
    const int x = x0 + offset;
    const int candidate = colourAt(plane, x, y0 + kCellHeight / 2);
    if (candidate == background) continue;
    int count = 0;
    for (int y = y0; y < y0 + kCellHeight; ++y) count += colourAt(plane, x, y) == candidate;
    if (count >= kVerticalLineMin) return {offset, candidate};
  }
  return {};
}

void setText(TermCell& cell, std::string_view utf8) {
  cell.text = {0, 0, 0, 0};
  // Anything that is not a plain character shows as a blank, so that no
  // control byte ever reaches the terminal.
  bool plain = !utf8.empty() && utf8.size() <= cell.text.size();
  for (std::size_t i = 0; plain && i < utf8.size(); ++i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    plain = b >= 0x20 && b != 0x7F &&
            !(b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0);
  }
  if (!plain) utf8 = " ";
  std::copy(utf8.begin(), utf8.end(), cell.text.begin());
  cell.length = static_cast<std::uint8_t>(utf8.size());
}

const std::string& doubleByteUtf8(unsigned char lead, unsigned char trail) {
  static std::unordered_map<unsigned, std::string> cache;
  unsigned code = (lead << 8) | trail;
  auto it = cache.find(code);
  if (it == cache.end()) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    it = cache.emplace(code, sjis::toUtf8(std::string_view(pair, 2))).first;
  }
  return it->second;
}

std::string singleByteUtf8(unsigned char b) {
  if (b >= 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
  if (sjis::isHalfWidthKana(b)) {
    const unsigned code = 0xFF61 + (b - 0xA1u);  // U+FF61 to U+FF9F
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
  }
  return " ";
}

void setEdgeGlyph(TermCell& cell, bool leftEdge, int colour) {
  setText(cell, leftEdge ? kLeftEdgeLine : kRightEdgeLine);
  cell.code = 0;
  cell.foreground = static_cast<std::int8_t>(colour);
}

}  // namespace

TermImage composeImage(const TextScreen& screen, const GraphicPlane& plane,
                       const ImageOptions& options) {
  const int rows = std::clamp(options.rows, 1, kScreenRows);
  TermImage image;
  image.rows = rows;
  image.cells.assign(static_cast<std::size_t>(rows * kScreenColumns), TermCell{});

  std::vector<int> background(static_cast<std::size_t>(kScreenRows * kScreenColumns));
  std::vector<bool> uniform(background.size());
  auto bg = [&](int r, int c) -> int& { return background[TermImage::index(r, c)]; };
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const int colour = uniformColour(plane, r, c);
      uniform[TermImage::index(r, c)] = colour >= 0;
      bg(r, c) = colour >= 0 ? colour : dominantColour(plane, r, c);
    }

  std::array<int, 16> backgroundCounts{};
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c)
      ++backgroundCounts[static_cast<std::size_t>(bg(r, c))];
  const int screenBackground =
      static_cast<int>(std::max_element(backgroundCounts.begin(), backgroundCounts.end()) -
                       backgroundCounts.begin());

  std::vector<VerticalLine> verticals(image.cells.size());
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      TermCell& cell = image.at(r, c);
      const Cell& source = screen.cell(r, c);
      cell.background = static_cast<std::int8_t>(bg(r, c));

      if (source.part == CellPart::Lead && c < kScreenColumns &&
          screen.cell(r, c + 1).part == CellPart::Trail) {
        const std::string& utf8 = doubleByteUtf8(source.byte, screen.cell(r, c + 1).byte);
        setText(cell, utf8);
        // A code without a character shows as "?" in every character set.
        cell.code =
            utf8 == "?"
                ? static_cast<std::uint16_t>('?')
                : static_cast<std::uint16_t>((source.byte << 8) | screen.cell(r, c + 1).byte);
        cell.span = Span::Lead;
        cell.foreground = static_cast<std::int8_t>(source.colour);
      } else if (source.part == CellPart::Trail && c > 1 && image.at(r, c - 1).span == Span::Lead) {
        cell.text = {0, 0, 0, 0};
        cell.length = 0;
        cell.code = 0;
        cell.span = Span::Trail;
        cell.foreground = static_cast<std::int8_t>(source.colour);
      } else {
        setText(cell, source.part == CellPart::Single ? singleByteUtf8(source.byte) : " ");
        cell.code = cell.isPlainBlank() ? static_cast<std::uint16_t>(' ') : source.byte;
        if (!cell.isPlainBlank()) cell.foreground = static_cast<std::int8_t>(source.colour);
      }

      // A grid line on the top pixel row of the row below, or on this
      // cell's own bottom pixel row, underlines the cell.
      int line = kNoLine;
      if (r < kScreenRows) line = horizontalLineAt(plane, c, r * kCellHeight, bg(r + 1, c));
      // A cell of one colour has no line of its own.
      const bool plain = uniform[TermImage::index(r, c)];
      if (line == kNoLine && !plain)
        line = horizontalLineAt(plane, c, r * kCellHeight - 1, bg(r, c));
      cell.underline = static_cast<std::int8_t>(line);
      if (cell.isPlainBlank() && line != kNoLine) cell.foreground = static_cast<std::int8_t>(line);

      if (!plain) verticals[TermImage::index(r, c)] = verticalLineIn(plane, r, c, bg(r, c));
    }
  }

  // A double-cell character is drawn with one set of attributes: a line
  // under either half underlines it.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c < kScreenColumns; ++c) {
      TermCell& lead = image.at(r, c);
      TermCell& trail = image.at(r, c + 1);
      if (lead.span != Span::Lead) continue;
      if (lead.underline == kNoLine) lead.underline = trail.underline;
      trail.underline = lead.underline;
    }

  // Vertical lines show in blank cells; one hidden under a character moves
  // to the facing edge of a blank neighbour.
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const VerticalLine& v = verticals[TermImage::index(r, c)];
      if (v.offset < 0) continue;
      TermCell& cell = image.at(r, c);
      const bool leftHalf = v.offset < kCellWidth / 2;
      if (cell.isPlainBlank()) {
        setEdgeGlyph(cell, leftHalf, v.colour);
        continue;
      }
      int neighbour = 0;
      if (leftHalf && cell.span != Span::Trail) neighbour = c - 1;
      if (!leftHalf && cell.span != Span::Lead) neighbour = c + 1;
      if (neighbour < 1 || neighbour > kScreenColumns) continue;
      TermCell& next = image.at(r, neighbour);
      if (next.isPlainBlank() && verticals[TermImage::index(r, neighbour)].offset < 0)
        setEdgeGlyph(next, !leftHalf, v.colour);
    }
  }

  for (TermCell& cell : image.cells) {
    if (!options.noColour) continue;
    cell.reverse = cell.background == 0 && screenBackground != 0;
    cell.foreground = kAnyColour;
    cell.background = 0;
    if (cell.underline != kNoLine) cell.underline = 0;
  }
  return image;
}

TermImage withoutColours(const TermImage& image) {
  TermImage plain = image;
  for (TermCell& cell : plain.cells) {
    const bool line = cell.span == Span::Narrow && cell.code == 0;
    if (line) cell = TermCell{};
    cell.foreground = kAnyColour;
    cell.background = 0;
    cell.underline = kNoLine;
    cell.reverse = false;
  }
  return plain;
}
