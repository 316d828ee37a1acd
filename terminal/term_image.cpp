#include "terminal/term_image.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string>

#include "machine/bit_words.h"
#include "machine/device.h"
#include "machine/sjis.h"
#include "machine/utf8.h"

namespace {

// A line fills at least half of the cell's width (horizontal) or height
// (vertical); text strokes and stray pixels do not.
constexpr int kHorizontalLineMin = kCellWidth / 2;
constexpr int kVerticalLineMin = kCellHeight / 2;

// A set of the columns 1 to 80 of a row, a bit each: a frame marks a few
// cells of a row or two, found a run at a time rather than cell by cell.
class ColumnSet {
 public:
  void add(int c) { words_[static_cast<std::size_t>(c >> 6)] |= std::uint64_t{1} << (c & 63); }
  bool empty() const { return (words_[0] | words_[1]) == 0; }
  ColumnSet& operator|=(const ColumnSet& other) {
    words_[0] |= other.words_[0];
    words_[1] |= other.words_[1];
    return *this;
  }
  // With the two columns on either side of each, up to column 80 (column
  // 0 is never looked at).
  ColumnSet widened() const {
    ColumnSet wide = *this;
    for (int k = 1; k <= 2; ++k) {
      wide.words_[0] |= words_[0] << k | words_[0] >> k | words_[1] << (64 - k);
      wide.words_[1] |= words_[1] << k | words_[1] >> k | words_[0] >> (64 - k);
    }
    wide.words_[1] &= (std::uint64_t{1} << (kScreenColumns + 1 - 64)) - 1;
    return wide;
  }
  // The first column from `c` on that is in the set; 0 when none is.
  int firstFrom(int c) const {
    const int first = firstSetBit(words_.data(), c, kBits);
    return first < kBits ? first : 0;
  }
  // The last column of the run in the set that holds `c` (the columns past
  // 80 are never in the set).
  int runEnd(int c) const {
    const std::array<std::uint64_t, 2> outside{~words_[0], ~words_[1]};
    return firstSetBit(outside.data(), c, kBits) - 1;
  }

 private:
  static constexpr int kBits = 128;
  std::array<std::uint64_t, 2> words_{};
};
static_assert(kScreenColumns < 128, "a row's columns fit the set, with one spare past them");

// Colour numbers are taken modulo 16, as the palette takes them: the plane's
// pixels and the text's colour alike. Kept whole, a text colour of 253 to 255
// would read as the image's "any colour" and the renderer's own marks.
int colourAt(const GraphicPlane& plane, int x, int y) { return plane.pixel(x, y) & 0x0F; }
std::int8_t textColour(const Cell& cell) { return static_cast<std::int8_t>(cell.colour & 0x0F); }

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

// The high bit of each byte of a word.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of each byte of x that is zero, and no other bit. (Such a
// word's bits are counted by a multiply: the baseline x86-64 has no popcnt.)
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
  constexpr std::uint64_t low7 = ~kHighBits;
  return ~(((x & low7) + low7) | x | low7);
}
static_assert(zeroBytes(0x0001000000FF0080ULL) == 0x8000808080008000ULL);

// The colour covering most of the cell's pixels (the lower number on a tie).
int dominantColour(const GraphicPlane& plane, int row, int column) {
  std::array<int, 16> counts{};
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int y = y0; y < y0 + kCellHeight; ++y) {
    // A pixel row is 8 colour numbers in a word, counted a colour at a time
    // (most rows have one colour, the others two: a line across them).
    std::uint64_t word = 0;
    std::memcpy(&word, plane.row(y) + x0, sizeof word);
    word &= 0x0F0F0F0F0F0F0F0FULL;
    std::uint64_t uncounted = kHighBits;
    while (uncounted != 0) {
      const unsigned colour = (word >> (std::countr_zero(uncounted) & ~7)) & 0xFF;
      const std::uint64_t same = zeroBytes(word ^ (colour * 0x0101010101010101ULL)) & uncounted;
      counts[colour] += static_cast<int>(((same >> 7) * 0x0101010101010101ULL) >> 56);
      uncounted &= ~same;
    }
  }
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The colour of a line along pixel row y of the cell's columns, when one
// colour other than `background` covers half the row or more.
int horizontalLineAt(const GraphicPlane& plane, int column, int y, int background) {
  const int x0 = (column - 1) * kCellWidth;
  // Most pixel rows are of one colour: the row's 8 bytes compared as a word.
  std::uint64_t word = 0;
  std::memcpy(&word, plane.row(y) + x0, sizeof word);
  if (word == (word & 0xFF) * 0x0101010101010101ULL) {
    const int colour = static_cast<int>(word & 0x0F);
    return colour == background ? kNoLine : colour;
  }
  std::array<int, 16> counts{};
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

// A cell's character as the image holds it, made ready once per code.
struct CellText {
  std::array<char, 4> text{' ', 0, 0, 0};
  std::uint8_t length = 1;
  bool made = false;
};

CellText cellTextOf(std::string_view utf8) {
  TermCell cell;
  setText(cell, utf8);
  return {cell.text, cell.length, true};
}

void putText(TermCell& cell, const CellText& t) {
  cell.text = t.text;
  cell.length = t.length;
}

// The text of a double-byte character, kept for each lead byte (its 60
// values) and second byte once first shown.
CellText doubleByteText(unsigned char lead, unsigned char trail) {
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  if (!sjis::isLeadByte(lead)) return cellTextOf(sjis::toUtf8(std::string_view(pair, 2)));
  static std::array<std::array<CellText, 256>, 60> texts;
  CellText& t = texts[lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31u][trail];
  if (!t.made) t = cellTextOf(sjis::toUtf8(std::string_view(pair, 2)));
  return t;
}

// The text of a one-byte cell: printable ASCII and half-width kana as the
// Shift-JIS table reads them, anything else a blank. Made once for all 256.
const CellText& singleByteText(unsigned char b) {
  static const std::array<CellText, 256> texts = [] {
    std::array<CellText, 256> t;
    for (unsigned i = 0; i < t.size(); ++i) {
      const char c = static_cast<char>(i);
      const bool shown =
          (i >= 0x20 && i < 0x7F) || sjis::isHalfWidthKana(static_cast<unsigned char>(i));
      t[i] = cellTextOf(shown ? sjis::toUtf8(std::string_view(&c, 1)) : std::string(" "));
    }
    return t;
  }();
  return texts[b];
}

void setEdgeGlyph(TermCell& cell, bool leftEdge, int colour, bool blocks) {
  setText(cell, blocks ? (leftEdge ? kLeftEdgeBlock : kRightEdgeBlock)
                       : (leftEdge ? kLeftEdgeLine : kRightEdgeLine));
  cell.code = 0;
  cell.foreground = static_cast<std::int8_t>(colour);
}

// What the plane gives a cell: the background, whether every pixel has it,
// and a vertical line inside.
ImageComposer::BlockLook lookOfBlock(const GraphicPlane& plane, int r, int c) {
  const int colour = uniformColour(plane, r, c);
  ImageComposer::BlockLook look;
  look.uniform = colour >= 0;
  look.background = static_cast<std::int8_t>(look.uniform ? colour : dominantColour(plane, r, c));
  if (!look.uniform) {
    const VerticalLine v = verticalLineIn(plane, r, c, look.background);
    look.lineOffset = static_cast<std::int8_t>(v.offset);
    look.lineColour = static_cast<std::int8_t>(v.colour);
  }
  return look;
}

// Numbers for the composers' updates: one sequence for all, so that a
// renderer never takes one composer's number for another's.
std::atomic<std::uint64_t> lastVersion{0};

}  // namespace

// The cell's character, its background and the line under it: from its own
// text and that of its neighbours (the halves of a double-byte character)
// and the plane blocks of the cell and the one below.
void ImageComposer::cellOf(const TextScreen& screen, const GraphicPlane& plane, int r, int c,
                           TermCell& cell) const {
  cell = TermCell{};
  const Cell& source = screen.cell(r, c);
  cell.background = look(r, c).background;

  if (source.part == CellPart::Lead && c < kScreenColumns &&
      screen.cell(r, c + 1).part == CellPart::Trail) {
    const unsigned char trail = screen.cell(r, c + 1).byte;
    putText(cell, doubleByteText(source.byte, trail));
    // A code without a character shows as "?" in every character set.
    cell.code = cell.length == 1 && cell.text[0] == '?'
                    ? static_cast<std::uint16_t>('?')
                    : static_cast<std::uint16_t>((source.byte << 8) | trail);
    cell.span = Span::Lead;
    cell.foreground = textColour(source);
  } else if (source.part == CellPart::Trail && c > 1 && c - 1 < kScreenColumns &&
             screen.cell(r, c - 1).part == CellPart::Lead) {
    cell.text = {0, 0, 0, 0};
    cell.length = 0;
    cell.code = 0;
    cell.span = Span::Trail;
    cell.foreground = textColour(source);
  } else {
    if (source.part == CellPart::Single) putText(cell, singleByteText(source.byte));
    cell.code = cell.isPlainBlank() ? static_cast<std::uint16_t>(' ') : source.byte;
    if (!cell.isPlainBlank()) cell.foreground = textColour(source);
  }

  // A grid line on the top pixel row of the row below, or on this cell's
  // own bottom pixel row, underlines the cell.
  int line = kNoLine;
  if (r < kScreenRows)
    line = horizontalLineAt(plane, c, r * kCellHeight, look(r + 1, c).background);
  // A cell of one colour has no line of its own.
  if (line == kNoLine && !look(r, c).uniform)
    line = horizontalLineAt(plane, c, r * kCellHeight - 1, look(r, c).background);
  cell.underline = static_cast<std::int8_t>(line);
  if (cell.isPlainBlank() && line != kNoLine) cell.foreground = static_cast<std::int8_t>(line);
}

// Columns first to last of row r composed again. A cell's final look
// depends on the cells beside it (a double-byte character's halves share
// one underline; a vertical line hidden under a character moves to the
// facing edge of a blank neighbour), which in turn depend on theirs: the
// span is worked out with two columns either side.
void ImageComposer::composeSpan(const TextScreen& screen, const GraphicPlane& plane, int r,
                                int first, int last) {
  const int from = std::max(1, first - 2);
  const int to = std::min(kScreenColumns, last + 2);
  std::array<TermCell, kScreenColumns + 2>& cells = spanCells_;
  for (int c = from; c <= to; ++c) cellOf(screen, plane, r, c, cells[static_cast<std::size_t>(c)]);
  auto at = [&](int c) -> const TermCell& { return cells[static_cast<std::size_t>(c)]; };
  auto vertical = [&](int c) { return c >= from && c <= to ? look(r, c).lineOffset : -1; };
  auto blank = [&](int c) { return c >= from && c <= to && at(c).isPlainBlank(); };

  for (int c = first; c <= last; ++c) {
    TermCell cell = at(c);
    // A double-cell character is drawn with one set of attributes: a line
    // under either half underlines it.
    if (cell.span == Span::Lead && c < kScreenColumns && cell.underline == kNoLine)
      cell.underline = at(c + 1).underline;
    if (cell.span == Span::Trail)
      cell.underline = at(c - 1).underline != kNoLine ? at(c - 1).underline : cell.underline;

    // Vertical lines show in blank cells; one hidden under a character
    // moves to the facing edge of a blank neighbour without a line of its
    // own, the left neighbour's first.
    const BlockLook& own = look(r, c);
    if (own.lineOffset >= 0) {
      if (cell.isPlainBlank())
        setEdgeGlyph(cell, own.lineOffset < kCellWidth / 2, own.lineColour, options_.blockEdges);
    } else if (cell.isPlainBlank()) {
      const bool fromLeft = c > 1 && vertical(c - 1) >= 0 && !blank(c - 1) &&
                            vertical(c - 1) >= kCellWidth / 2 && at(c - 1).span != Span::Lead;
      const bool fromRight = c < kScreenColumns && vertical(c + 1) >= 0 && !blank(c + 1) &&
                             vertical(c + 1) < kCellWidth / 2 && at(c + 1).span != Span::Trail;
      if (fromLeft)
        setEdgeGlyph(cell, true, look(r, c - 1).lineColour, options_.blockEdges);
      else if (fromRight)
        setEdgeGlyph(cell, false, look(r, c + 1).lineColour, options_.blockEdges);
    }
    if (options_.noColour) withoutColour(cell, r, c);
    TermCell& kept = image_.at(r, c);
    if (kept == cell) continue;
    kept = cell;
    Columns& changed = changedColumns_[static_cast<std::size_t>(r - 1)];
    if (changed.first == 0 || c < changed.first) changed.first = c;
    if (c > changed.last) changed.last = c;
  }
}

void ImageComposer::withoutColour(TermCell& cell, int r, int c) const {
  cell.reverse = look(r, c).background == 0 && screenBackground_ != 0;
  cell.foreground = kAnyColour;
  cell.background = 0;
  if (cell.underline != kNoLine) cell.underline = 0;
}

const TermImage& ImageComposer::update(const TextScreen& screen, const GraphicPlane& plane,
                                       const ImageOptions& options) {
  const int rows = std::clamp(options.rows, 1, kScreenRows);
  if (rows != image_.rows || options.noColour != options_.noColour ||
      options.blockEdges != options_.blockEdges)
    shown_.forget();
  options_ = options;
  const FrameChanges changes = shown_.take(screen, plane);
  const bool whole = changes.whole();
  if (whole) {
    image_.rows = rows;
    image_.cells.assign(static_cast<std::size_t>(rows * kScreenColumns), TermCell{});
  } else if (!changes.text() && !changes.plane()) {
    return image_;
  }

  // The cells to compose again, row by row.
  std::array<ColumnSet, kScreenRows + 1> dirty{};

  // The plane's changed blocks: their look again, and the cells that read
  // them (those of the block and those of the row above, whose underline
  // lies on the block's top pixel row).
  bool backgroundsChanged = whole;
  for (int r = 1; r <= kScreenRows; ++r) {
    if (!changes.planeRow(r - 1)) continue;
    ColumnSet blocks;
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (!changes.planeBlock(r - 1, c - 1)) continue;
      BlockLook& l = looks_[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
      const BlockLook was = l;
      l = lookOfBlock(plane, r, c);
      backgroundsChanged = backgroundsChanged || l.background != was.background;
      blocks.add(c);
    }
    dirty[static_cast<std::size_t>(r)] |= blocks;
    dirty[static_cast<std::size_t>(r - 1)] |= blocks;
  }

  // The text's changed cells.
  for (int r = 1; r <= rows; ++r) {
    if (!changes.textRow(r)) continue;
    ColumnSet& row = dirty[static_cast<std::size_t>(r)];
    for (int c = 1; c <= kScreenColumns; ++c)
      if (changes.textCell(r, c)) row.add(c);
  }

  // The background most cells of the shown rows have: without colours,
  // the cells of another background (the darkened cell) show reversed.
  bool reverseAll = false;
  if (backgroundsChanged && options_.noColour) {
    std::array<int, 16> counts{};
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kScreenColumns; ++c)
        ++counts[static_cast<std::size_t>(look(r, c).background)];
    const int most =
        static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    reverseAll = most != screenBackground_ && !whole;
    screenBackground_ = most;
  }

  previousVersion_ = version_;
  version_ = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
  for (int r = 1; r <= rows; ++r) {
    // A whole image is drawn whole; a reversal may change any cell.
    const Columns all{1, kScreenColumns};
    changedColumns_[static_cast<std::size_t>(r - 1)] = whole || reverseAll ? all : Columns{};
    if (whole || reverseAll) rowVersions_[static_cast<std::size_t>(r - 1)] = version_;
    // Each marked cell with the two on either side, which share its
    // lines and characters.
    if (dirty[static_cast<std::size_t>(r)].empty()) continue;
    const ColumnSet row = dirty[static_cast<std::size_t>(r)].widened();
    rowVersions_[static_cast<std::size_t>(r - 1)] = version_;
    for (int c = row.firstFrom(1); c != 0;) {
      const int last = row.runEnd(c);
      composeSpan(screen, plane, r, c, last);
      c = last < kScreenColumns ? row.firstFrom(last + 1) : 0;
    }
  }
  if (reverseAll)
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kScreenColumns; ++c)
        image_.at(r, c).reverse = look(r, c).background == 0 && screenBackground_ != 0;
  return image_;
}

TermImage composeImage(const TextScreen& screen, const GraphicPlane& plane,
                       const ImageOptions& options) {
  ImageComposer composer;
  return composer.update(screen, plane, options);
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

bool drawnTwoCellsEverywhere(std::string_view utf8) {
  const char32_t u = utf8::decode(utf8).character;
  return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) ||
         (u >= 0x3041 && u <= 0x33FF) || (u >= 0x3400 && u <= 0x4DBF) ||
         (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xA000 && u <= 0xA4CF) ||
         (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF01 && u <= 0xFF60) ||
         (u >= 0xFFE0 && u <= 0xFFE6);
}
