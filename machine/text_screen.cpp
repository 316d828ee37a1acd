#include "machine/text_screen.h"

#include <algorithm>

#include "machine/sjis.h"

TextScreen::TextScreen() { clear(); }

void TextScreen::clear() {
  cells_.fill(Cell{});
  row_ = 1;
  column_ = 1;
  ++version_;
}

void TextScreen::blankRow(int row) {
  row = std::clamp(row, 1, kScreenRows);
  for (int c = 1; c <= kScreenColumns; ++c)
    cells_[index(row, c)] = Cell{' ', colour_, CellPart::Single};
  ++version_;
}

void TextScreen::placeCursor(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
  ++version_;
}

void TextScreen::breakCharacterAt(int row, int column) {
  Cell& c = cells_[index(row, column)];
  if (c.part == CellPart::Lead && column < kScreenColumns) {
    Cell& t = cells_[index(row, column + 1)];
    t.byte = ' ';
    t.part = CellPart::Single;
  } else if (c.part == CellPart::Trail && column > 1) {
    Cell& l = cells_[index(row, column - 1)];
    l.byte = ' ';
    l.part = CellPart::Single;
  }
}

void TextScreen::putCell(unsigned char byte, CellPart part) {
  if (part != CellPart::Trail) breakCharacterAt(row_, column_);
  Cell& c = cells_[index(row_, column_)];
  c.byte = byte;
  c.colour = colour_;
  c.part = part;
}

void TextScreen::advance() {
  if (++column_ > kScreenColumns) {
    column_ = 1;
    if (++row_ > kScreenRows) {
      scrollUp();
      row_ = kScreenRows;
    }
  }
}

void TextScreen::newLine() {
  column_ = 1;
  if (++row_ > kScreenRows) {
    scrollUp();
    row_ = kScreenRows;
  }
  ++version_;
}

void TextScreen::scrollUp() {
  ++scrolls_;
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenColumns, cells_.end(), Cell{});
}

void TextScreen::write(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (sjis::isLeadByte(b) && i + 1 < text.size() &&
        sjis::isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      if (column_ == kScreenColumns) {
        putCell(' ', CellPart::Single);
        advance();
      }
      // The trail cell first loses whatever character it was part of.
      breakCharacterAt(row_, column_ + 1);
      putCell(b, CellPart::Lead);
      advance();
      putCell(static_cast<unsigned char>(text[i + 1]), CellPart::Trail);
      advance();
      i += 2;
      continue;
    }
    bool printable = (b >= 0x20 && b < 0x7F) || sjis::isHalfWidthKana(b);
    putCell(printable ? b : ' ', CellPart::Single);
    advance();
    ++i;
  }
  ++version_;
}

std::string TextScreen::rowText(int row) const {
  std::string sj;
  sj.reserve(kScreenColumns);
  for (int c = 1; c <= kScreenColumns; ++c) {
    const Cell& cl = cell(row, c);
    if (cl.part == CellPart::Lead && c < kScreenColumns &&
        cell(row, c + 1).part == CellPart::Trail) {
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
