// The renderer's bytes played on a model terminal that draws the ambiguous
// characters (◎, ○, arrows, ...) one cell wide or two: after every frame the
// model must show the wanted characters where they belong, in their colours
// and underlined where a grid line runs, and the cursor. Like xterm, the
// model draws an underline in the text colour: an underlined blank must have
// the line's colour as its text colour. As xterm with Unifont, the model can
// also draw what it draws in one go (one-cell characters that come with
// nothing between them, or one double-cell character) with an underline
// twice as wide as the text, over the cells after it and into the window's
// border past the last column.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "machine/sjis.h"
#include "race/table_layout.h"
#include "terminal/colour_map.h"
#include "terminal/renderer.h"
#include "terminal/term_image.h"
#include "test_support/played_race.h"

namespace {

char32_t decode(std::string_view utf8, std::size_t& length) {
  const auto b = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
  };
  const char32_t lead = b(0);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length == 1) return lead;
  if (length == 2) return ((lead & 0x1F) << 6) | (b(1) & 0x3F);
  if (length == 3) return ((lead & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((lead & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// Cursor motion, erasing, text, its colour (SGR 30-37, 90-97) and the
// underline of an ECMA-48 terminal with auto-wrap off; backgrounds and the
// underline colour are not modelled. A wide character's right cell is empty.
class ModelTerminal {
 public:
  struct Pen {
    int foreground = -1;  // the SGR parameter, -1 for the default
    bool underline = false;
  };

  explicit ModelTerminal(int ambiguousWidth, bool doubleUnderline = false)
      : ambiguousWidth_(ambiguousWidth), doubleUnderline_(doubleUnderline) {
    clear();
  }

  void play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const char ch = bytes[i];
      if (static_cast<unsigned char>(ch) < 0x20) endStretch();
      if (ch == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (ch == '\r') {
        column_ = 1, ++i;
      } else if (ch == '\n') {
        row_ = std::min(row_ + 1, kRows), ++i;
      } else if (ch == '\b') {
        column_ = std::max(column_ - 1, 1), ++i;
      } else if (ch == '\a') {
        ++i;
      } else {
        std::size_t length = 1;
        const char32_t u = decode(bytes.substr(i), length);
        put(std::string(bytes.substr(i, length)), widthOf(u));
        i += length;
      }
    }
    endStretch();
  }
  // The colour of the line along the cell's bottom (the SGR parameter, -1
  // for the default, kNoLine for none), and whether a line ran into the
  // border right of the row.
  int lineAt(int row, int column) const { return lines_[index(row, column)]; }
  bool borderLine(int row) const { return border_[static_cast<std::size_t>(row - 1)]; }
  const std::string& at(int row, int column) const { return cells_[index(row, column)]; }
  const Pen& penAt(int row, int column) const { return pens_[index(row, column)]; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  static constexpr int kRows = 24;
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
  }
  int widthOf(char32_t u) const {
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F) || u == 0x23B8 || u == 0x23B9) return 1;
    if (u < 0x3000) return ambiguousWidth_;
    return 2;
  }
  void clear() {
    cells_.assign(static_cast<std::size_t>(kRows * kScreenColumns), " ");
    pens_.assign(cells_.size(), Pen{});
    // Erasing paints the cells, not the border.
    lines_.assign(cells_.size(), kNoLine);
    border_.resize(kRows, false);
  }
  // What was drawn in one go ends: its underline runs on as far again.
  void endStretch() {
    if (stretchCells_ == 0) return;
    const int reach = stretchWide_ ? stretchFirst_ + 3 : stretchFirst_ + 2 * stretchCells_ - 1;
    if (doubleUnderline_ && stretchPen_.underline)
      for (int k = stretchFirst_ + stretchCells_; k <= reach; ++k) {
        if (k > kScreenColumns) {
          border_[static_cast<std::size_t>(row_ - 1)] = true;
          break;
        }
        lines_[index(row_, k)] = stretchPen_.foreground;
      }
    stretchCells_ = 0;
  }
  // Overwriting half of a wide character blanks its other half.
  void breakWide(int column) {
    if (column < 1 || column > kScreenColumns) return;
    if (at(row_, column).empty() && column > 1) cells_[index(row_, column - 1)] = " ";
    if (column < kScreenColumns && at(row_, column + 1).empty())
      cells_[index(row_, column + 1)] = " ";
  }
  void put(const std::string& text, int width) {
    ASSERT_LE(column_ + width - 1, kScreenColumns) << "a wide character past the last column";
    for (int k = column_; k < column_ + width; ++k) breakWide(k);
    if (width == 2 || stretchWide_ || column_ != stretchFirst_ + stretchCells_) endStretch();
    if (stretchCells_ == 0) {
      stretchFirst_ = column_;
      stretchWide_ = width == 2;
      stretchPen_ = pen_;
    }
    stretchCells_ += width;
    for (int k = column_; k < column_ + width; ++k)
      lines_[index(row_, k)] = pen_.underline ? pen_.foreground : kNoLine;
    cells_[index(row_, column_)] = text;
    pens_[index(row_, column_)] = pen_;
    if (width == 2) cells_[index(row_, column_ + 1)] = "";
    if (width == 2) pens_[index(row_, column_ + 1)] = pen_;
    column_ = std::min(column_ + width, kScreenColumns);
  }
  void select(std::string_view params) {
    // The colon forms (the underline's colour) change nothing modelled.
    if (params.find(':') != std::string_view::npos) return;
    std::vector<int> n{0};
    for (char ch : params) {
      if (ch == ';')
        n.push_back(0);
      else
        n.back() = n.back() * 10 + (ch - '0');
    }
    for (std::size_t i = 0; i < n.size(); ++i) {
      const int p = n[i];
      if (p == 0) {
        pen_ = Pen{};
      } else if (p == 4 || p == 24) {
        pen_.underline = p == 4;
      } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
        pen_.foreground = p;
      } else if (p == 39) {
        pen_.foreground = -1;
      } else if (p == 38 || p == 48) {
        ADD_FAILURE() << "an extended colour from the standard renderer";
        return;
      }
    }
  }
  void control(std::string_view params, char final) {
    if (!params.empty() && params[0] == '?') return;  // modes
    if (final == 'm') {
      select(params);
      return;
    }
    std::vector<int> n{0};
    for (char ch : params) {
      if (ch == ';')
        n.push_back(0);
      else if (ch >= '0' && ch <= '9')
        n.back() = n.back() * 10 + (ch - '0');
    }
    const int first = std::max(n[0], 1);
    switch (final) {
      case 'H':
        row_ = first, column_ = n.size() > 1 ? std::max(n[1], 1) : 1;
        break;
      case 'G':
        column_ = first;
        break;
      case 'd':
        row_ = first;
        break;
      case 'A':
        row_ = std::max(row_ - first, 1);
        break;
      case 'B':
        row_ = std::min(row_ + first, kRows);
        break;
      case 'C':
        column_ = std::min(column_ + first, kScreenColumns);
        break;
      case 'D':
        column_ = std::max(column_ - first, 1);
        break;
      case 'J':
        clear();
        break;
      case 'K':
        // Erased to the end of the row: blanks in no pen of their own.
        breakWide(column_);
        for (int c = column_; c <= kScreenColumns; ++c) {
          cells_[index(row_, c)] = " ";
          pens_[index(row_, c)] = Pen{};
        }
        break;
      default:
        ADD_FAILURE() << "unexpected control " << final;
    }
  }

  int ambiguousWidth_;
  bool doubleUnderline_;
  std::vector<std::string> cells_;
  std::vector<Pen> pens_;
  std::vector<int> lines_;
  std::vector<bool> border_;
  int stretchFirst_ = 0;
  int stretchCells_ = 0;
  bool stretchWide_ = false;
  Pen stretchPen_;
  Pen pen_;
  int row_ = 1;
  int column_ = 1;
};

// Whether the model shows the image; the first cell that differs is reported.
bool shows(const ModelTerminal& t, const TermImage& image, int ambiguousWidth, std::size_t frame) {
  for (int r = 1; r <= image.rows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const TermCell& cell = image.at(r, c);
      std::string expected(cell.character());
      // The right half of a double-cell character: empty where the model
      // drew it two cells wide, else the blank put there first; never
      // anything left over from before.
      if (cell.span == Span::Trail && t.at(r, c).empty()) expected = "";
      if (cell.span == Span::Trail && !t.at(r, c).empty()) expected = " ";
      const auto where = [&] {
        return "frame " + std::to_string(frame) + ", row " + std::to_string(r) + ", column " +
               std::to_string(c) + ", ambiguous width " + std::to_string(ambiguousWidth);
      };
      if (t.at(r, c) != expected) {
        ADD_FAILURE() << where() << ": \"" << t.at(r, c) << "\", not \"" << expected << "\"";
        return false;
      }
      // Blanks show only their underline, in the line's colour; characters
      // show in their own colour.
      const ModelTerminal::Pen& pen = t.penAt(r, c);
      const bool blank = expected == " ";
      const bool underlined = cell.underline != kNoLine;
      if (expected.empty()) continue;
      if (pen.underline != underlined && (underlined || !blank)) {
        ADD_FAILURE() << where() << ": underline " << pen.underline;
        return false;
      }
      const int colour = blank ? cell.underline : cell.foreground;
      if ((!blank || underlined) && pen.foreground != foregroundSgr(colour)) {
        ADD_FAILURE() << where() << ": text colour " << pen.foreground << ", not "
                      << foregroundSgr(colour);
        return false;
      }
    }
  return true;
}

TEST(RendererReplay, EveryFrameShowsTheImageWhateverWidthAmbiguousCharactersHave) {
  const std::vector<std::string> texts = {"A",
                                          "**",
                                          SJ("馬番"),
                                          SJ("◎"),
                                          SJ("○△"),
                                          SJ("ｺｰｽ"),
                                          "  ",
                                          SJ("逃げ"),
                                          SJ("5割上"),
                                          SJ("◎馬"),
                                          SJ("x◎y"),
                                          SJ("↑→↓"),
                                          SJ("本命 7 - 10  ｜"),
                                          SJ("▲▲▲▲"),
                                          std::string(30, ' ')};
  TextScreen screen;
  GraphicPlane plane;
  plane.clear(9);
  drawTableGrid(plane, 18);
  std::mt19937 random(1995);
  for (int ambiguousWidth : {1, 2}) {
    Renderer renderer;
    ModelTerminal terminal(ambiguousWidth);
    for (std::size_t frame = 0; frame < 400; ++frame) {
      const int row = 1 + static_cast<int>(random() % 24);
      const int column = 1 + static_cast<int>(random() % 80);
      screen.placeCursor(row, column);
      screen.setColour(static_cast<int>(random() % 8));
      screen.write(texts[random() % texts.size()]);
      if (frame % 7 == 0) {
        // The editor's dark cell moves about the grid.
        const int x = 97 + 48 * static_cast<int>(random() % 10);
        const int y = 49 + 16 * static_cast<int>(random() % 18);
        plane.fillRegion(x, y, frame % 2 ? 0 : 9, 6);
      }
      const TermImage image = composeImage(screen, plane, ImageOptions{24, false});
      terminal.play(renderer.frame(image, screen.cursorRow(), screen.cursorColumn()));
      ASSERT_TRUE(shows(terminal, image, ambiguousWidth, frame));
      ASSERT_EQ(terminal.row(), std::clamp(screen.cursorRow(), 1, 24)) << "frame " << frame;
      ASSERT_EQ(terminal.column(), screen.cursorColumn()) << "frame " << frame;
    }
  }
}

// Whether every cell's bottom shows the line of its own pen, as when each
// row is drawn whole from left to right, and no line ran into the border.
bool linesAsAFullRedraw(const ModelTerminal& t, int rows, const std::string& where) {
  for (int r = 1; r <= rows; ++r) {
    if (t.borderLine(r)) {
      ADD_FAILURE() << where << ": a line in the border right of row " << r;
      return false;
    }
    for (int c = 1; c <= kScreenColumns; ++c) {
      const ModelTerminal::Pen& pen = t.penAt(r, c);
      const int own = pen.underline ? pen.foreground : kNoLine;
      if (t.lineAt(r, c) != own) {
        ADD_FAILURE() << where << ", row " << r << ", column " << c << ": a line of colour "
                      << t.lineAt(r, c) << " over a cell whose own is " << own;
        return false;
      }
    }
  }
  return true;
}

// Random text over the grid, frame by frame, in a terminal that draws
// ambiguous characters one cell wide and underlines twice as wide as text.
TEST(RendererReplay, NoUnderlineRunsOnPastItsCellsWhereTheTerminalDrawsItTwiceAsWide) {
  const std::vector<std::string> texts = {
      "A",         "**",      SJ("馬番"), SJ("◎"), SJ("○△"),   SJ("ｺｰｽ"),           "  ",
      SJ("5割上"), SJ("x◎y"), SJ("↑→↓"),  "48",    SJ("▲▲▲▲"), std::string(30, ' ')};
  TextScreen screen;
  GraphicPlane plane;
  plane.clear(9);
  drawTableGrid(plane, 18);
  std::mt19937 random(17);
  Renderer renderer(ColourMode::Standard, Charset::Utf8, {.widensUnderline = true});
  ModelTerminal terminal(1, true);
  for (std::size_t frame = 0; frame < 400; ++frame) {
    screen.placeCursor(1 + static_cast<int>(random() % 24), 1 + static_cast<int>(random() % 80));
    screen.setColour(static_cast<int>(random() % 8));
    screen.write(texts[random() % texts.size()]);
    const TermImage image = composeImage(screen, plane, ImageOptions{24, false});
    terminal.play(renderer.frame(image, screen.cursorRow(), screen.cursorColumn()));
    ASSERT_TRUE(shows(terminal, image, 1, frame));
    ASSERT_TRUE(linesAsAFullRedraw(terminal, 24, "frame " + std::to_string(frame)));
  }
}

// The race's every frame at each size of field, from the title to the
// closing question: the data entry, the editor, the result.
TEST(RendererReplay, NoUnderlineRunsOnPastItsCellsInARaceOfAnySize) {
  for (int runners : {5, 12, 16, 18}) {
    Renderer renderer(ColourMode::Standard, Charset::Utf8, {.widensUnderline = true});
    ModelTerminal terminal(1, true);
    std::size_t frame = 0;
    bool good = true;
    std::string last;
    playRace(
        [runners](ScriptedFrontend& f) {
          scriptRaceUpToEditor(f, runners);
          scriptRaceCorrection(f);
        },
        [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
          if (!good) return;
          last.clear();
          for (int r = 1; r <= kScreenRows; ++r) last += s.rowText(r);
          const TermImage image = composeImage(s, p, ImageOptions{24, false});
          terminal.play(renderer.frame(image, s.cursorRow(), s.cursorColumn()));
          good = linesAsAFullRedraw(
              terminal, 24, std::to_string(runners) + " runners, frame " + std::to_string(frame++));
        });
    EXPECT_GT(frame, 90u) << runners << " runners";
    EXPECT_NE(last.find("他のレースを予想しますか"), std::string::npos) << runners << " runners";
  }
}

}  // namespace
