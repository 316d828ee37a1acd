// The 80×25 text screen: Shift-JIS cells with a colour each and a cursor.
// Every change is numbered, and each cell and row keeps the number of its
// last change, as the graphic plane's blocks do: a front-end that remembers
// the number it last showed finds what changed since (machine/frame_changes.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "machine/asking.h"

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// Which part of a character a cell holds.
enum class CellPart : std::uint8_t { Single, Lead, Trail };

struct Cell {
  unsigned char byte = ' ';
  std::uint8_t colour = 7;
  CellPart part = CellPart::Single;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  TextScreen();

  // Every cell blank in colour 7, cursor to (1, 1).
  void clear();

  // Writes Shift-JIS text at the cursor. Writing past column 80 goes on at
  // column 1 of the next row; past row 25 the screen scrolls up one row. A
  // double-byte character that would not fit on the row goes to the next row
  // (a blank is left in column 80). Control bytes and broken characters are
  // shown as blanks, so every cell always holds a whole printable character.
  void write(std::string_view text);
  // Ends the line: the cursor to column 1 of the next row, scrolling on row 25.
  void newLine();

  // Every cell of the row blank in the current colour; the cursor stays.
  void blankRow(int row);

  // Row and column are clamped to the screen.
  void placeCursor(int row, int column);
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // Whether the cursor shows: the program hides it where a mark of its own
  // is the cursor (the correction editor's dark cell). Shown on a new screen.
  void showCursor(bool shown);
  bool cursorShown() const { return cursorShown_; }
  // What the program asks for at its key waits (machine/asking.h); nothing
  // on a new screen.
  void setAsking(Asking asking) { asking_ = std::move(asking); }
  const Asking& asking() const { return asking_; }

  void setColour(int colour) { colour_ = static_cast<std::uint8_t>(colour); }

  // Cell at 1-based (row, column).
  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }

  // A row as UTF-8 text, every cell accounted for (80 columns, trailing
  // blanks included), or its columns from `first` to `last`.
  std::string rowText(int row, int first = 1, int last = kScreenColumns) const;

  // Bumped by every change (of a cell or the cursor), so a
  // front-end can tell whether to look again.
  std::uint64_t version() const { return version_; }
  // The version of the last change to the cell at 1-based (row, column), or
  // to any cell of the row; 0 when none has changed since the screen was
  // made. A write that leaves a cell as it was does not mark it.
  std::uint64_t cellVersion(int row, int column) const {
    return cellVersions_[static_cast<std::size_t>(index(row, column))];
  }
  std::uint64_t rowVersion(int row) const {
    return rowVersions_[static_cast<std::size_t>(row - 1)];
  }

 private:
  // The checks' view of the colour, the cells and the scrolls
  // (test_support/text_screen_peer.h).
  friend struct TextScreenPeer;

  static int index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
  // overPair: the cell is the lead of a character whose two cells are
  // both written over now, so nothing need be broken.
  void putCell(unsigned char byte, CellPart part, bool overPair = false);
  void advance();
  void scrollUp();
  // Blanks the other half of a double-byte character that a write splits.
  void breakCharacterAt(int row, int column);
  // The cell at the index becomes `cell`, marked changed in the current
  // version when it was not so already.
  void set(int i, Cell cell) {
    Cell& c = cells_[static_cast<std::size_t>(i)];
    // Field by field: this runs for every cell written, and the sanitized
    // builds call a defaulted == out of line.
    if (c.byte == cell.byte && c.colour == cell.colour && c.part == cell.part) return;
    c = cell;
    cellVersions_[static_cast<std::size_t>(i)] = version_;
    rowVersions_[static_cast<std::size_t>(i / kScreenColumns)] = version_;
  }

  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint8_t colour_ = 7;
  bool cursorShown_ = true;
  Asking asking_;
  std::uint64_t version_ = 0;
  std::uint64_t scrolls_ = 0;
  std::array<std::uint64_t, kScreenRows * kScreenColumns> cellVersions_{};
  std::array<std::uint64_t, kScreenRows> rowVersions_{};
};
