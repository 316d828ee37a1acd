/*
 * Tracks the run of characters the terminal would draw in one go and works out where its
 * double-width underline lands. For each character beforeCharacter() continues, cuts or replaces
 * the open stretch, and afterCharacter() then adds the cells and notes the output's size. Closed
 * stretches leave their overruns in a list that lasts until the next startRow(), and
 * lastOverrunCell() checks it against the wanted image.
 */
#include "terminal/underline_repair.h"

#include <algorithm>

void WideUnderlineRepair::startRow() {
  stretch_ = Stretch{};
  overruns_.clear();
}

void WideUnderlineRepair::endRow() { closeStretch(); }

void WideUnderlineRepair::beforeCharacter(int column, int cells, const Pen& pen, std::string& out) {
  // The pen is not compared: a change of pen must have put bytes into `out`, which ends the
  // stretch through the size.
  bool continues = stretch_.first != 0 && !stretch_.wide && cells == 1 &&
                   out.size() == stretch_.end && column == stretch_.first + stretch_.cells;
  // With 80 columns, a stretch from 71 with 5 cells would reach 71 + 2 * 6 - 1 = 82 with one more,
  // so it is cut at column 76.
  if (continues && pen.underline &&
      stretch_.first + 2 * (stretch_.cells + 1) - 1 > kScreenColumns) {
    // Copied first, because closeStretch() clears them.
    const std::string before = stretch_.lastBytes;
    const bool single = stretch_.lastLength == 1;
    closeStretch();
    continues = false;
    // The new stretch starts at column - 1 and soon has two cells, so its line reaches column + 2.
    if (single && column + 2 <= kScreenColumns) {
      out += '\b';
      stretch_.first = column - 1;
      stretch_.cells = 1;
      stretch_.underline = true;
      stretch_.reverse = pen.reverse;
      stretch_.colour = pen.foreground;
      out += before;
      continues = true;
    } else {
      out += "\x1b[4m";
    }
  }
  if (!continues) {
    closeStretch();
    stretch_.first = column;
    stretch_.wide = cells == 2;
    stretch_.underline = pen.underline;
    stretch_.reverse = pen.reverse;
    stretch_.colour = pen.foreground;
  }
}

void WideUnderlineRepair::afterCharacter(const TermCell& cell, int cells, std::size_t start,
                                         const std::string& out) {
  stretch_.cells += cells;
  stretch_.end = out.size();
  stretch_.lastBytes.assign(out, start, std::string::npos);
  stretch_.lastLength = cell.length;
}

WideUnderlineRepair::Overrun WideUnderlineRepair::overrunOf(const Stretch& s) {
  // Three cells from 10 reach 15, so 13 to 15 are overrun.
  const int reach = s.wide ? s.first + 3 : s.first + 2 * s.cells - 1;
  return {s.first + s.cells, std::min(reach, kScreenColumns), s.colour, s.reverse};
}

void WideUnderlineRepair::closeStretch() {
  if (stretch_.first != 0 && stretch_.underline) {
    const Overrun o = overrunOf(stretch_);
    if (o.from <= o.to) overruns_.push_back(o);
  }
  stretch_ = Stretch{};
}

int WideUnderlineRepair::lastOverrunCell(const TermImage& wanted, int row, int drawnTo,
                                         bool colours) const {
  const auto spoilt = [&](const Overrun& o, int k) {
    const TermCell& cell = wanted.at(row, k);
    if (cell.underline == kNoLine || cell.reverse != o.reverse) return true;
    if (!colours) return false;
    std::int8_t line = cell.foreground;
    // The blank beside a mark has its line in the lead's underline colour.
    if (cell.span == Span::Trail && k > 1) {
      const TermCell& lead = wanted.at(row, k - 1);
      line = drawnTwoCellsEverywhere(lead.character()) ? lead.foreground : lead.underline;
    }
    return line != o.colour;
  };
  int last = 0;
  const auto look = [&](const Overrun& o) {
    for (int k = std::max(o.from, drawnTo + 1); k <= o.to; ++k)
      if (k > last && spoilt(o, k)) last = k;
  };
  for (const Overrun& o : overruns_) look(o);
  // The stretch still open is not in the list yet.
  if (stretch_.first != 0 && stretch_.underline) look(overrunOf(stretch_));
  return last;
}
