#include "terminal/renderer.h"

#include <algorithm>

#include "terminal/colour_map.h"

namespace {

// Up to this many unchanged cells between two changes are sent again rather
// than jumped over: a cursor move costs about as much.
constexpr int kLongestRewrittenGap = 3;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

int unitWidth(const TermImage& image, int row, int column) {
  return (column < kScreenColumns && image.at(row, column).span == Span::Lead &&
          image.at(row, column + 1).span == Span::Trail)
             ? 2
             : 1;
}

}  // namespace

int lastUsedRow(const TermImage& image) {
  for (int r = image.rows; r >= 1; --r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const TermCell& cell = image.at(r, c);
      if (!cell.isPlainBlank() || cell.underline != kNoLine) return r;
    }
  return 0;
}

void Renderer::moveTo(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  if (row == cursorRow_) {
    if (column == 1) {
      out += '\r';
    } else {
      out += "\x1b[";
      appendNumber(out, column);
      out += 'G';
    }
  } else {
    out += "\x1b[";
    appendNumber(out, row);
    if (column > 1) {
      out += ';';
      appendNumber(out, column);
    }
    out += 'H';
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Renderer::usePen(const TermCell& cell, std::string& out) {
  std::string params;
  auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    params += std::to_string(n);
  };
  const int reverse = cell.reverse ? 1 : 0;
  const int underline = cell.underline != kNoLine ? 1 : 0;
  if (pen_.reverse != reverse) add(reverse ? 7 : 27);
  if (pen_.underline != underline) add(underline ? 4 : 24);
  pen_.reverse = reverse;
  pen_.underline = underline;

  bool sendLineColour = false;
  bool sendForeground = false;
  if (!noColour_) {
    if (pen_.background != cell.background) add(backgroundSgr(cell.background));
    pen_.background = cell.background;
    sendLineColour = underline && pen_.lineColour != cell.underline;
    // xterm drops the text colour after the colon form: send it again.
    sendForeground =
        cell.foreground != kAnyColour && (pen_.foreground != cell.foreground || sendLineColour);
  }
  if (sendForeground && !sendLineColour) add(foregroundSgr(cell.foreground));
  if (!params.empty()) out += "\x1b[" + params + "m";
  if (sendLineColour) {
    out += "\x1b[58:5:";
    appendNumber(out, ansiColour(cell.underline));
    out += 'm';
    pen_.lineColour = cell.underline;
    pen_.foreground = kUnknown;
    if (sendForeground) {
      out += "\x1b[";
      appendNumber(out, foregroundSgr(cell.foreground));
      out += 'm';
    }
  }
  if (sendForeground) pen_.foreground = cell.foreground;
}

void Renderer::drawRun(const TermImage& wanted, int row, int first, int last, std::string& out) {
  moveTo(row, first, out);
  for (int c = first; c <= last;) {
    if (unitWidth(wanted, row, c) == 1) {
      const TermCell& cell = wanted.at(row, c);
      usePen(cell, out);
      out += cell.character();
      cursorColumn_ = c < kScreenColumns ? c + 1 : 0;
      ++c;
      continue;
    }
    // A run of double-cell characters. A terminal may draw any of them one
    // cell wide or two: blank all their cells first, then put each one at
    // its own column, so that the rest of the row never shifts.
    int end = c;
    while (end <= last && unitWidth(wanted, row, end) == 2) end += 2;
    moveTo(row, c, out);
    for (int k = c; k < end; k += 2) {
      TermCell blank = wanted.at(row, k);
      blank.text = {' ', 0, 0, 0};
      blank.length = 1;
      usePen(blank, out);
      out += "  ";
    }
    cursorColumn_ = end <= kScreenColumns ? end : 0;
    for (int k = c; k < end; k += 2) {
      moveTo(row, k, out);
      const TermCell& cell = wanted.at(row, k);
      usePen(cell, out);
      out += cell.character();
      cursorColumn_ = 0;  // one cell on or two: not known
    }
    c = end;
  }
}

void Renderer::drawRow(const TermImage& wanted, int row, std::string& out) {
  auto changed = [&](int c, int width) {
    if (!valid_) return true;
    for (int k = c; k < c + width; ++k)
      if (!(wanted.at(row, k) == shown_.at(row, k))) return true;
    return false;
  };
  int runFirst = 0;
  int runLast = 0;
  for (int c = 1; c <= kScreenColumns;) {
    const int width = unitWidth(wanted, row, c);
    if (changed(c, width)) {
      if (runFirst != 0 && c - runLast - 1 > kLongestRewrittenGap) {
        drawRun(wanted, row, runFirst, runLast, out);
        runFirst = 0;
      }
      if (runFirst == 0) runFirst = c;
      runLast = c + width - 1;
    }
    c += width;
  }
  if (runFirst != 0) drawRun(wanted, row, runFirst, runLast, out);
}

std::string Renderer::frame(const TermImage& wanted, int cursorRow, int cursorColumn, bool beep) {
  std::string out;
  if (valid_ && shown_.rows != wanted.rows) valid_ = false;
  if (!valid_) {
    // Cursor hidden, attributes reset, auto-wrap off, then a clear screen.
    out += "\x1b[?25l\x1b[0m\x1b[?7l\x1b[H\x1b[2J";
    cursorShown_ = false;
    pen_ = Pen{kDefault, kDefault, kUnknown, 0, 0};
    cursorRow_ = 1;
    cursorColumn_ = 1;
  }
  std::string cells;
  for (int r = 1; r <= wanted.rows; ++r) drawRow(wanted, r, cells);
  shown_ = wanted;
  valid_ = true;

  if (!cells.empty() && cursorShown_) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  out += cells;
  const int row = std::clamp(cursorRow, 1, wanted.rows);
  const int column = std::clamp(cursorColumn, 1, kScreenColumns);
  moveTo(row, column, out);
  if (!cursorShown_) {
    out += "\x1b[?25h";
    cursorShown_ = true;
  }
  if (beep) out += '\a';
  return out;
}

std::string Renderer::restoreBytes() const {
  std::string out = "\x1b[0m";
  const int last = valid_ ? lastUsedRow(shown_) : 0;
  if (last > 0) {
    out += "\x1b[" + std::to_string(last) + "H\r\n";
  } else {
    out += "\r";
  }
  out += "\x1b[?7h\x1b[?25h";
  return out;
}
