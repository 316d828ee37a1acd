#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "terminal/colour_map.h"

namespace {

// A frame this small reaches the terminal in one read and is shown whole,
// so the cursor need not be hidden while it is drawn.
constexpr std::size_t kLargestFrameWithCursorShown = 256;

// A control sequence with one parameter; 1 is the default and left out.
void appendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) appendDecimal(out, n);
  out += final;
}

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }
// The bytes of appendCsi's sequence.
int csiBytes(int n) { return 3 + (n != 1 ? digits(n) : 0); }

int unitWidth(const TermImage& image, int row, int column) {
  return (column < kScreenColumns && image.at(row, column).span == Span::Lead &&
          image.at(row, column + 1).span == Span::Trail)
             ? 2
             : 1;
}

// Whether `next` is drawn with the pen left by `previous`.
bool samePen(const TermCell& previous, const TermCell& next) {
  return previous.background == next.background && previous.underline == next.underline &&
         previous.reverse == next.reverse &&
         (next.foreground == kAnyColour || next.foreground == previous.foreground);
}

// Bytes of the shortest move forward by n columns on the same row.
int forwardMoveBytes(int n) { return n == 1 ? 3 : 3 + digits(n); }

}  // namespace

int lastUsedRow(const TermImage& image) {
  for (int r = image.rows; r >= 1; --r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const TermCell& cell = image.at(r, c);
      if (!cell.isPlainBlank() || cell.underline != kNoLine) return r;
    }
  return 0;
}

// The shortest of: an absolute position; a vertical move (line feeds, a
// relative or an absolute row) followed by a horizontal one (carriage
// return, backspaces, a relative or an absolute column). Line feeds keep the
// column: the terminal is in raw mode, without output processing. Each
// candidate is weighed by its length and only the one chosen is written.
void Renderer::moveTo(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  const int absolute =
      3 + (row > 1 || column > 1 ? digits(row) : 0) + (column > 1 ? 1 + digits(column) : 0);
  enum class Vertical { None, LineFeeds, Relative, Absolute } vertical = Vertical::None;
  enum class Horizontal {
    None,
    Absolute,
    FromStart,
    Backspaces,
    Relative
  } horizontal = Horizontal::None;
  int verticalBytes = 0;
  int horizontalBytes = 0;
  if (cursorRow_ != 0) {
    if (row > cursorRow_ && row - cursorRow_ <= 3) {
      vertical = Vertical::LineFeeds;
      verticalBytes = row - cursorRow_;
    } else if (row != cursorRow_) {
      const int relative = csiBytes(std::abs(row - cursorRow_));
      vertical = relative <= csiBytes(row) ? Vertical::Relative : Vertical::Absolute;
      verticalBytes = std::min(relative, csiBytes(row));
    }
    if (column != cursorColumn_) {
      horizontal = Horizontal::Absolute;
      horizontalBytes = csiBytes(column);
      const int fromStart = 1 + (column > 1 ? csiBytes(column - 1) : 0);
      if (fromStart < horizontalBytes) {
        horizontal = Horizontal::FromStart;
        horizontalBytes = fromStart;
      }
      if (cursorColumn_ != 0) {
        const int n = std::abs(column - cursorColumn_);
        const bool back = column < cursorColumn_ && n <= 3;
        const int relative = back ? n : csiBytes(n);
        if (relative < horizontalBytes) {
          horizontal = back ? Horizontal::Backspaces : Horizontal::Relative;
          horizontalBytes = relative;
        }
      }
    }
  }
  if (cursorRow_ == 0 || verticalBytes + horizontalBytes >= absolute) {
    out += "\x1b[";
    if (row > 1 || column > 1) appendDecimal(out, row);
    if (column > 1) {
      out += ';';
      appendDecimal(out, column);
    }
    out += 'H';
  } else {
    switch (vertical) {
      case Vertical::None:
        break;
      case Vertical::LineFeeds:
        out.append(static_cast<std::size_t>(row - cursorRow_), '\n');
        break;
      case Vertical::Relative:
        appendCsi(out, std::abs(row - cursorRow_), row > cursorRow_ ? 'B' : 'A');
        break;
      case Vertical::Absolute:
        appendCsi(out, row, 'd');
        break;
    }
    switch (horizontal) {
      case Horizontal::None:
        break;
      case Horizontal::Absolute:
        appendCsi(out, column, 'G');
        break;
      case Horizontal::FromStart:
        out += '\r';
        if (column > 1) appendCsi(out, column - 1, 'C');
        break;
      case Horizontal::Backspaces:
        out.append(static_cast<std::size_t>(cursorColumn_ - column), '\b');
        break;
      case Horizontal::Relative:
        appendCsi(out, std::abs(column - cursorColumn_), column > cursorColumn_ ? 'C' : 'D');
        break;
    }
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

// The pen's changes as one SGR sequence, written in place; the underline's
// colour (and the text colour again after it) in sequences of their own.
void Renderer::usePen(const TermCell& cell, std::string& out) {
  const std::size_t start = out.size();
  auto next = [&out, start] { out += out.size() == start ? "\x1b[" : ";"; };
  const int reverse = cell.reverse ? 1 : 0;
  const int underline = cell.underline != kNoLine ? 1 : 0;
  if (pen_.reverse != reverse) {
    next();
    out += reverse ? "7" : "27";
  }
  if (pen_.underline != underline) {
    next();
    out += underline ? "4" : "24";
  }
  pen_.reverse = reverse;
  pen_.underline = underline;

  bool sendLineColour = false;
  bool sendForeground = false;
  if (colours_ != ColourMode::None) {
    if (pen_.background != cell.background) {
      next();
      appendBackgroundParams(out, cell.background, colours_);
    }
    pen_.background = cell.background;
    sendLineColour = underlineColour_ && underline && pen_.lineColour != cell.underline;
    // xterm drops the text colour after the colon form: send it again.
    sendForeground =
        cell.foreground != kAnyColour && (pen_.foreground != cell.foreground || sendLineColour);
  }
  if (sendForeground && !sendLineColour) {
    next();
    appendForegroundParams(out, cell.foreground, colours_);
  }
  if (out.size() != start) out += 'm';
  if (sendLineColour) {
    out += "\x1b[";
    appendUnderlineColourParams(out, cell.underline, colours_);
    out += 'm';
    pen_.lineColour = cell.underline;
    pen_.foreground = kUnknown;
    if (sendForeground) {
      out += "\x1b[";
      appendForegroundParams(out, cell.foreground, colours_);
      out += 'm';
    }
  }
  if (sendForeground) pen_.foreground = cell.foreground;
}

// The cell's character in the terminal's character set; a glyph that the
// set lacks (the thin edge lines) becomes the nearest one it has.
void Renderer::putCharacter(const TermCell& cell, std::string& out) const {
  if (charset_ == Charset::Utf8) {
    out += cell.character();
  } else if (cell.code == 0) {
    out += '|';
  } else if (cell.code > 0xFF) {
    const char pair[2] = {static_cast<char>(cell.code >> 8), static_cast<char>(cell.code & 0xFF)};
    appendShiftJis(out, std::string_view(pair, 2), charset_);
  } else {
    const char single = static_cast<char>(cell.code);
    appendShiftJis(out, std::string_view(&single, 1), charset_);
  }
}

// Sends a character at `column`, drawn `cells` wide, for the underline
// repair to watch where it runs.
void Renderer::put(const TermCell& cell, int column, int cells, std::string& out) {
  if (!repair_) {
    putCharacter(cell, out);
    return;
  }
  repair_->beforeCharacter(column, cells, {pen_.underline == 1, pen_.reverse == 1, pen_.foreground},
                           out);
  const std::size_t start = out.size();
  putCharacter(cell, out);
  repair_->afterCharacter(cell, cells, start, out);
}

int Renderer::nextToRedraw(const TermImage& wanted, int row, int drawnTo) const {
  const int spill = markSpill_ > drawnTo ? markSpill_ : 0;
  if (!repair_) return spill;
  return std::max(spill,
                  repair_->lastOverrunCell(wanted, row, drawnTo, colours_ != ColourMode::None));
}

// Draws the units from `first` to `last`; the last column drawn.
int Renderer::drawRun(const TermImage& wanted, int row, int first, int last, std::string& out) {
  moveTo(row, first, out);
  int c = first;
  while (c <= last) {
    const TermCell& cell = wanted.at(row, c);
    const int width = unitWidth(wanted, row, c);
    moveTo(row, c, out);
    if (width == 2 && !drawnTwoCellsEverywhere(cell.character())) {
      // A terminal may draw this character one cell wide or two. The blank
      // beside it is that of an empty cell: an underline there takes the
      // line's colour even where the terminal ignores the underline colour;
      // but where a cell of other colours would cut the mark's glyph, it
      // keeps the mark's.
      TermCell blank = cell;
      blank.text = {' ', 0, 0, 0};
      blank.length = 1;
      blank.code = ' ';
      if (cell.underline != kNoLine && !clipsRuns_) blank.foreground = cell.underline;
      if (cell.underline != kNoLine && c + 1 < kScreenColumns) {
        // The mark, then the blank where the cursor is: beside the mark
        // where it is one cell wide, painting over the mark's line there;
        // after it where it is two, and that cell is drawn again.
        usePen(cell, out);
        put(cell, c, 1, out);
        usePen(blank, out);
        put(blank, c + 1, 1, out);
        markSpill_ = c + 2;
      } else {
        // Both cells blanked first, so that a narrow mark leaves no stale
        // half, then the mark placed at its column.
        usePen(blank, out);
        out += "  ";
        cursorColumn_ = c + 2 <= kScreenColumns ? c + 2 : 0;
        moveTo(row, c, out);
        usePen(cell, out);
        put(cell, c, 1, out);
      }
      // Where the cursor ends is not known.
      cursorColumn_ = 0;
    } else {
      usePen(cell, out);
      put(cell, c, width, out);
      cursorColumn_ = c + width <= kScreenColumns ? c + width : 0;
    }
    c += width;
  }
  return c - 1;
}

// Unchanged cells between two changes are sent again when that costs no more
// than jumping over them: characters of one cell or drawn two cells wide
// everywhere, in the pen already in use.
bool Renderer::cheaperToRewrite(const TermImage& wanted, int row, int from, int to) const {
  int bytes = 0;
  const TermCell* previous = &wanted.at(row, from - 1);
  for (int c = from; c <= to;) {
    const TermCell& cell = wanted.at(row, c);
    const int width = unitWidth(wanted, row, c);
    if (cell.span == Span::Trail) return false;
    if (width == 2 && !drawnTwoCellsEverywhere(cell.character())) return false;
    if (!samePen(*previous, cell)) return false;
    bytes += static_cast<int>(cell.character().size());
    previous = &cell;
    c += width;
  }
  return bytes <= forwardMoveBytes(to - from + 1);
}

int Renderer::erasableTail(const TermImage& wanted, int row, int reach) const {
  if (!erasesKnown()) return 0;
  const TermCell& last = wanted.at(row, kScreenColumns);
  const auto erased = [&](const TermCell& cell) {
    return cell.isPlainBlank() && cell.span == Span::Narrow && cell.foreground == kAnyColour &&
           cell.underline == kNoLine && !cell.reverse && cell.background == last.background;
  };
  // A tail that `reach` is not in is none (most changes are characters).
  if (!erased(wanted.at(row, reach))) return 0;
  int tail = kScreenColumns + 1;
  while (tail > 1 && erased(wanted.at(row, tail - 1))) --tail;
  // An erase (CSI K) costs three bytes, and perhaps a pen change.
  return kScreenColumns + 1 - tail > 6 && tail <= reach ? tail : 0;
}

void Renderer::drawRow(const TermImage& wanted, int row, std::string& out, int from, int to) {
  // Only the columns from the first cell that differs to the last: a frame
  // changes a few cells of a row.
  if (valid_) {
    while (from <= to && wanted.at(row, from) == shown_.at(row, from)) ++from;
    if (from > to) return;
    while (wanted.at(row, to) == shown_.at(row, to)) --to;
    // The character whose trail half changed starts a column before.
    if (from > 1 && unitWidth(wanted, row, from - 1) == 2) --from;
  }
  auto changed = [&](int c, int width) {
    if (!valid_) return true;
    for (int k = c; k < c + width; ++k)
      if (!(wanted.at(row, k) == shown_.at(row, k))) return true;
    return false;
  };
  struct Run {
    int first;
    int last;
  };
  std::array<Run, kScreenColumns> runs;
  std::size_t count = 0;
  int runFirst = 0;
  int runLast = 0;
  for (int c = from; c <= to;) {
    const int width = unitWidth(wanted, row, c);
    if (changed(c, width)) {
      if (runFirst != 0 && c > runLast + 1 && !cheaperToRewrite(wanted, row, runLast + 1, c - 1)) {
        runs[count++] = {runFirst, runLast};
        runFirst = 0;
      }
      if (runFirst == 0) runFirst = c;
      runLast = c + width - 1;
    }
    c += width;
  }
  if (runFirst == 0) return;
  runs[count++] = {runFirst, runLast};

  // Blanks to the end of the row go as one erase, when the change reaches them.
  const int tail = erasableTail(wanted, row, runLast);
  const int lastDrawn = tail != 0 ? tail - 1 : kScreenColumns;

  // Each run is followed by the cells its underline ran over, as a full
  // redraw follows it with the rest of the row (an erase clears those in
  // the tail).
  markSpill_ = 0;
  if (repair_) repair_->startRow();
  int drawnTo = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int last = std::min(runs[i].last, lastDrawn);
    const int first = std::max(runs[i].first, drawnTo + 1);
    if (last < first) continue;
    drawnTo = drawRun(wanted, row, first, last, out);
    for (int k = nextToRedraw(wanted, row, drawnTo); k != 0 && drawnTo < lastDrawn;
         k = nextToRedraw(wanted, row, drawnTo))
      drawnTo = drawRun(wanted, row, drawnTo + 1, std::min(k, lastDrawn), out);
  }
  if (repair_) repair_->endRow();
  if (tail == 0) return;
  moveTo(row, tail, out);
  usePen(wanted.at(row, tail), out);
  out += "\x1b[K";
}

bool Renderer::clear(const TermImage& wanted, std::string& out) {
  out += "\x1b[?25l\x1b[0m\x1b[?7l";
  cursorShown_ = false;
  pen_ = Pen{kDefault, kDefault, kUnknown, 0, 0};
  // What an erased cell is: a blank in the terminal's own colours, which
  // only a frame without colours shows as they are; or, where the terminal
  // erases in the current background, a blank in the background most cells
  // want. Only the cells that equal it are left out of the frame.
  TermCell erased;
  bool known = colours_ == ColourMode::None;
  if (!known && erasesInBackground_) {
    std::array<int, 16> counts{};
    for (const TermCell& cell : wanted.cells)
      ++counts[static_cast<std::size_t>(cell.background & 15)];
    const auto most = std::max_element(counts.begin(), counts.end()) - counts.begin();
    erased.background = static_cast<std::int8_t>(most);
    out += "\x1b[";
    appendBackgroundParams(out, erased.background, colours_);
    out += 'm';
    pen_.background = erased.background;
    known = true;
  }
  out += "\x1b[H\x1b[2J";
  cursorRow_ = 1;
  cursorColumn_ = 1;
  shown_.rows = wanted.rows;
  shown_.cells.assign(wanted.cells.size(), erased);
  return known;
}

std::string Renderer::frame(const TermImage& wanted, int cursorRow, int cursorColumn, bool beep,
                            bool showCursor) {
  draw(wanted, nullptr, cursorRow, cursorColumn, beep, showCursor);
  drawnFrom_ = nullptr;
  return out_;
}

std::string_view Renderer::frame(const ImageComposer& composer, int cursorRow, int cursorColumn,
                                 bool beep, bool showCursor) {
  const bool sameComposer = drawnFrom_ == &composer && composer.version() >= drawnVersion_;
  draw(composer.image(), sameComposer ? &composer : nullptr, cursorRow, cursorColumn, beep,
       showCursor);
  drawnFrom_ = &composer;
  drawnVersion_ = composer.version();
  return out_;
}

void Renderer::draw(const TermImage& wanted, const ImageComposer* composer, int cursorRow,
                    int cursorColumn, bool beep, bool showCursor) {
  std::string& out = out_;
  out.clear();
  if (valid_ && shown_.rows != wanted.rows) valid_ = false;
  // After a clear every row is compared with what the clear left.
  if (!valid_) {
    valid_ = clear(wanted, out);
    composer = nullptr;
  }
  std::string& cells = cells_;
  cells.clear();
  if (!valid_) {
    for (int r = 1; r <= wanted.rows; ++r) drawRow(wanted, r, cells, 1, kScreenColumns);
    shown_ = wanted;
  } else if (composer != nullptr && composer->previousVersion() == drawnVersion_) {
    // The composer's one update since the last frame says which cells of
    // each row it changed; the others are as shown.
    for (int r = 1; r <= wanted.rows; ++r) {
      if (composer->rowVersion(r) <= drawnVersion_) continue;
      const auto [first, last] = composer->changedColumns(r);
      if (first == 0) continue;
      drawRow(wanted, r, cells, first, last);
      std::memcpy(&shown_.at(r, first), &wanted.at(r, first),
                  sizeof(TermCell) * static_cast<std::size_t>(last - first + 1));
    }
  } else {
    // Only the rows that differ, each compared as a whole first.
    for (int r = 1; r <= wanted.rows; ++r) {
      if (composer != nullptr && composer->rowVersion(r) <= drawnVersion_) continue;
      if (wanted.sameRow(shown_, r)) continue;
      drawRow(wanted, r, cells, 1, kScreenColumns);
      std::memcpy(&shown_.at(r, 1), &wanted.at(r, 1), sizeof(TermCell) * kScreenColumns);
    }
  }
  valid_ = true;

  if (cells.size() > kLargestFrameWithCursorShown && cursorShown_) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  out += cells;
  const int row = std::clamp(cursorRow, 1, wanted.rows);
  const int column = std::clamp(cursorColumn, 1, kScreenColumns);
  moveTo(row, column, out);
  if (showCursor != cursorShown_) {
    out += showCursor ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = showCursor;
  }
  if (beep) out += '\a';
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
