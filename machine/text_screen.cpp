/*
 * Keeps a grid of character cells with a cursor counted from 1, and turns Shift-JIS bytes into
 * cells. A double-byte character takes a Lead and a Trail cell side by side; whatever overwrites
 * one half must blank the other, so that no half is left behind. write() places characters through
 * putCell() and moves on through advance(), which wraps and scrolls; rowText() reads the cells
 * back as UTF-8.
 */
#include "machine/text_screen.h"

#include <algorithm>

#include "machine/sjis.h"

TextScreen::TextScreen() { clear(); }

// The cursor goes home, but the current colour stays as it was.
void TextScreen::clear() {
  ++version_;
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) set(i, Cell{});
  row_ = 1;
  column_ = 1;
}

void TextScreen::blankRow(int row) {
  row = std::clamp(row, 1, kScreenRows);
  ++version_;
  for (int c = 1; c <= kScreenColumns; ++c)
    set(index(row, c), Cell{' ', colour_, CellPart::Single});
}

void TextScreen::placeCursor(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
  ++version_;
}

void TextScreen::showCursor(bool shown) {
  if (shown == cursorShown_) return;
  cursorShown_ = shown;
  ++version_;
}

void TextScreen::breakCharacterAt(int row, int column) {
  Cell& c = cells_[index(row, column)];
  if (c.part == CellPart::Lead && column < kScreenColumns) {
    const int i = index(row, column + 1);
    set(i, Cell{' ', cells_[i].colour, CellPart::Single});
  } else if (c.part == CellPart::Trail && column > 1) {
    const int i = index(row, column - 1);
    set(i, Cell{' ', cells_[i].colour, CellPart::Single});
  }
}

void TextScreen::putCell(unsigned char byte, CellPart part, bool overPair) {
  // A Trail skips this step: its cell may still hold the old character's Trail, and breaking that
  // would blank the Lead just written to its left.
  if (part != CellPart::Trail && !overPair) breakCharacterAt(row_, column_);
  set(index(row_, column_), Cell{byte, colour_, part});
}

void TextScreen::advance() {
  if (++column_ > kScreenColumns) {
    column_ = 1;
    // Wrapping is immediate: filling the last cell of the bottom row scrolls at once, without
    // waiting for another character.
    if (++row_ > kScreenRows) {
      scrollUp();
      row_ = kScreenRows;
    }
  }
}

void TextScreen::newLine() {
  ++version_;
  column_ = 1;
  if (++row_ > kScreenRows) {
    scrollUp();
    row_ = kScreenRows;
  }
}

void TextScreen::scrollUp() {
  ++scrolls_;
  constexpr int kCells = kScreenRows * kScreenColumns;
  // Going upwards through the indexes, each cell is read one row ahead, before it is overwritten.
  for (int i = 0; i < kCells - kScreenColumns; ++i) set(i, cells_[i + kScreenColumns]);
  for (int i = kCells - kScreenColumns; i < kCells; ++i) set(i, Cell{});
}

void TextScreen::write(std::string_view text) {
  ++version_;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (sjis::isLeadByte(b) && i + 1 < text.size() &&
        sjis::isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      // A pair is never split over two rows: a space fills the last column and the character
      // starts the next row. This also keeps column_ + 1 inside the row below.
      if (column_ == kScreenColumns) {
        putCell(' ', CellPart::Single);
        advance();
      }
      // The trail cell first loses whatever character it was part of; a
      // character written over one in the same two cells replaces both
      // halves, and no cell that stays as it was is marked changed.
      const bool overPair = cell(row_, column_).part == CellPart::Lead &&
                            cell(row_, column_ + 1).part == CellPart::Trail;
      if (!overPair) breakCharacterAt(row_, column_ + 1);
      putCell(b, CellPart::Lead, overPair);
      advance();
      putCell(static_cast<unsigned char>(text[i + 1]), CellPart::Trail);
      advance();
      i += 2;
      continue;
    }
    // Control bytes take a cell as a space, so '\n' in the text does not start a new row;
    // newLine() does that.
    bool printable = (b >= 0x20 && b < 0x7F) || sjis::isHalfWidthKana(b);
    putCell(printable ? b : ' ', CellPart::Single);
    advance();
    ++i;
  }
}

std::string TextScreen::rowText(int row, int first, int last) const {
  std::string sj;
  sj.reserve(kScreenColumns);
  for (int c = first; c <= last; ++c) {
    const Cell& cl = cell(row, c);
    // Each cell gives one byte, which keeps the columns aligned. A pair cut by `first` or `last`
    // shows a space for the half inside the range.
    if (cl.part == CellPart::Lead && c < last && cell(row, c + 1).part == CellPart::Trail) {
      sj += static_cast<char>(cl.byte);
      sj += static_cast<char>(cell(row, c + 1).byte);
      ++c;
    } else if (cl.part == CellPart::Single) {
      sj += static_cast<char>(cl.byte);
    } else {
      sj += ' ';
    }
  }
  return sjis::toUtf8(sj);
}
