// The picture a terminal should show: the text screen composed with the
// graphic plane into terminal cells (a character, a text colour, a
// background, an underline).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "machine/frame_changes.h"
#include "machine/graphic_plane.h"
#include "machine/text_screen.h"

// A colour that does not matter (the text colour of a plain blank).
inline constexpr std::int8_t kAnyColour = -1;
// No underline.
inline constexpr std::int8_t kNoLine = -1;

// Which part of a shown character a terminal cell holds.
enum class Span : std::uint8_t { Narrow, Lead, Trail };

struct TermCell {
  // UTF-8 of the character (empty for the trail half of a double-cell one).
  std::array<char, 4> text{' ', 0, 0, 0};
  std::uint8_t length = 1;
  Span span = Span::Narrow;
  // The character's Shift-JIS code (lead byte high for a double-byte one),
  // for a terminal that is not UTF-8; 0 for a glyph that Shift-JIS lacks.
  std::uint16_t code = ' ';
  std::int8_t foreground = kAnyColour;  // colour numbers of the machine
  std::int8_t background = 0;
  std::int8_t underline = kNoLine;  // the line's colour
  bool reverse = false;             // the darkened cell when colours are off

  std::string_view character() const { return {text.data(), length}; }
  bool isPlainBlank() const { return length == 1 && text[0] == ' '; }
  // Compared as bytes (every byte of a cell is a member's): one word.
  bool operator==(const TermCell& other) const {
    return std::memcmp(this, &other, sizeof(TermCell)) == 0;
  }
};
static_assert(std::has_unique_object_representations_v<TermCell>, "a cell has no padding");

struct TermImage {
  int rows = 0;
  std::vector<TermCell> cells;  // rows × 80, row by row

  TermCell& at(int row, int column) { return cells[index(row, column)]; }
  const TermCell& at(int row, int column) const { return cells[index(row, column)]; }
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  // Whether row r holds the same cells in both images.
  bool sameRow(const TermImage& other, int row) const {
    return std::memcmp(&at(row, 1), &other.at(row, 1), sizeof(TermCell) * kScreenColumns) == 0;
  }
  bool operator==(const TermImage&) const = default;
};

struct ImageOptions {
  int rows = 24;          // 24 or 25: how many screen rows the terminal shows
  bool noColour = false;  // NO_COLOR: the darkened cell shows in reverse video
  // A vertical line in a blank cell as ▏ or ▕ (kitty draws them itself,
  // edge to edge) instead of ⎸ or ⎹.
  bool blockEdges = false;
};

// The glyphs that stand for a vertical line in a blank cell: near the left
// or the right edge. Both are one cell wide in every terminal.
inline constexpr std::string_view kLeftEdgeLine = "\u23B8";
inline constexpr std::string_view kRightEdgeLine = "\u23B9";
inline constexpr std::string_view kLeftEdgeBlock = "\u258F";
inline constexpr std::string_view kRightEdgeBlock = "\u2595";

TermImage composeImage(const TextScreen& screen, const GraphicPlane& plane,
                       const ImageOptions& options);

// Kana, kanji, CJK punctuation and full-width forms: characters that every
// terminal draws two cells wide. Others of two cells (◎, ○, ※, arrows,
// Greek, box drawing) are one cell wide in some terminals.
bool drawnTwoCellsEverywhere(std::string_view utf8);

// Keeps the image of one screen and plane and brings it up to date by
// composing again only the cells whose text or plane blocks changed since
// the last update (as the screen and plane tell, machine/frame_changes.h),
// with the neighbours that share their lines and characters. The image
// always equals composeImage of the same screen, plane and options. Given
// another screen, plane or other options it composes it all.
class ImageComposer {
 public:
  // A renderer knows the composer it drew from by its address (see
  // version()): a copy would be another composer there with this one's
  // numbers.
  ImageComposer() = default;
  ImageComposer(const ImageComposer&) = delete;
  ImageComposer& operator=(const ImageComposer&) = delete;

  const TermImage& update(const TextScreen& screen, const GraphicPlane& plane,
                          const ImageOptions& options);
  const TermImage& image() const { return image_; }
  // The next update composes the whole image.
  void invalidate() { shown_.forget(); }

  // Each update that composes anything again takes a new number, higher
  // than any taken before by any composer; each row keeps the number of
  // the last update that composed it again. A row may be composed again
  // and keep its cells, but no row's cells change without a new number:
  // a renderer that drew the image at version v need only compare the rows
  // above v.
  std::uint64_t version() const { return version_; }
  std::uint64_t rowVersion(int row) const {
    return rowVersions_[static_cast<std::size_t>(row - 1)];
  }
  // The number of the update before the last one that composed anything
  // again (0 before the second).
  std::uint64_t previousVersion() const { return previousVersion_; }
  // The first and last columns of the cells of a row that the last update
  // (the one numbered version()) changed; first 0 when it changed none.
  // Cells outside are as the update before left them.
  struct Columns {
    int first = 0;
    int last = 0;
  };
  const Columns& changedColumns(int row) const {
    return changedColumns_[static_cast<std::size_t>(row - 1)];
  }

  // What the plane gives a cell.
  struct BlockLook {
    std::int8_t background = 0;
    bool uniform = true;          // every pixel has the background
    std::int8_t lineOffset = -1;  // a vertical line's pixel column, -1 for none
    std::int8_t lineColour = 0;
  };

 private:
  // Written in place: a cell built field by field and then copied whole
  // would be read back before its stores have settled.
  void cellOf(const TextScreen& screen, const GraphicPlane& plane, int r, int c,
              TermCell& cell) const;
  void composeSpan(const TextScreen& screen, const GraphicPlane& plane, int r, int first, int last);
  void withoutColour(TermCell& cell, int r, int c) const;
  const BlockLook& look(int r, int c) const {
    return looks_[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
  }

  TermImage image_;
  ImageOptions options_;
  // The cells of the span being composed again, kept from span to span.
  std::array<TermCell, kScreenColumns + 2> spanCells_;
  std::array<BlockLook, kScreenRows * kScreenColumns> looks_{};
  int screenBackground_ = 0;
  ShownFrame shown_;
  std::uint64_t version_ = 0;
  std::uint64_t previousVersion_ = 0;
  std::array<std::uint64_t, kScreenRows> rowVersions_{};
  std::array<Columns, kScreenRows> changedColumns_{};
};

// The image with its text alone: no colours, no grid (lines and the glyphs
// that stand for them), as the terminal is left at the end.
TermImage withoutColours(const TermImage& image);
