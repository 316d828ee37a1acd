/*
 * Builds screens and planes from fuzz bytes, draws them with the renderer and checks what libvterm
 * shows against the composed image. Each drawn frame takes one path: the composer updates its
 * image, the renderer turns it into bytes, the model terminal vets and plays them, and
 * shownProblem compares cells and cursor. Screen, plane, composer, renderer and model live through
 * the whole case, so a frame is checked on top of what earlier ones left, and its bytes have to be
 * played once and in order. Checks return an empty text when all is well; the first other text
 * ends the case.
 */
#include "fuzz/render_case.h"

#include <vterm.h>

#include <algorithm>
#include <string_view>

#include "fuzz/case_bytes.h"
#include "machine/graphic_plane.h"
#include "machine/palette.h"
#include "machine/text_screen.h"
#include "terminal/charset.h"
#include "terminal/colour_map.h"
#include "terminal/renderer.h"
#include "terminal/term_image.h"

namespace {

// The first code point of UTF-8 text; 0xFFFD for a broken one, and how many
// bytes it took.
char32_t decodeUtf8(std::string_view s, std::size_t& length) {
  // Goes through unsigned char because a plain char may be signed: 0xE3 would then widen to a huge
  // value and be taken for a four-byte lead.
  const auto b = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(s[i]));
  };
  // Stays 1 on every early return, so a caller stepping by it passes one bad byte and never
  // stalls.
  length = 1;
  if (s.empty()) return 0;
  const char32_t lead = b(0);
  if (lead < 0x80) return lead;
  // 0x80 to 0xC1 start no character: they are continuation bytes, or leads that could only spell
  // ASCII in two bytes.
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (n == 0 || s.size() < n) return 0xFFFD;
  // Keeps the lead's payload bits, four of them for n = 3: E3 81 82 gives 3, then 0xC1, then
  // 0x3042.
  char32_t u = lead & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0xFFFD;
    u = u << 6 | (b(i) & 0x3F);
  }
  length = n;
  return u;
}

// What the terminal is sent, in its character set, as UTF-8 for libvterm; a
// byte that starts no character of the set is U+FFFD.
std::string asUtf8(std::string_view bytes, Charset charset) {
  // Passed on unchecked: broken UTF-8 from the renderer is left for sentProblem to report.
  if (charset == Charset::Utf8) return std::string(bytes);
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // At least one byte is taken, so the loop moves on even for a byte that starts nothing.
    const std::size_t len = std::max<std::size_t>(typedLength(b, charset), 1);
    // A character cut off by the end of the bytes is not converted and becomes U+FFFD, which
    // sentProblem refuses.
    const std::string utf8 =
        i + len <= bytes.size() ? typedAsUtf8(bytes.substr(i, len), charset) : std::string();
    out += utf8.empty() ? "\uFFFD" : utf8;
    i += len;
  }
  return out;
}

// Every byte sent is text or one of the renderer's own sequences: cursor
// motion, SGR, the clear, the erase to the end of a row, the cursor's and
// auto-wrap's modes.
std::string sentProblem(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == 0x1B) {
      if (i + 1 >= utf8.size() || utf8[i + 1] != '[') return "an escape that starts no CSI";
      // Skips the parameter bytes; the first other byte is taken as the final one. In ESC [1;80H
      // the parameters are "1;80" and the final byte is 'H'.
      std::size_t end = i + 2;
      while (end < utf8.size() &&
             std::string_view("0123456789;:?").find(utf8[end]) != std::string_view::npos)
        ++end;
      if (end >= utf8.size()) return "a cut control sequence";
      const std::string_view params = utf8.substr(i + 2, end - i - 2);
      const char final = utf8[end];
      if (std::string_view("HmABCDGdJKhl").find(final) == std::string_view::npos)
        return std::string("an unexpected control sequence ending in ") + final;
      if ((final == 'h' || final == 'l') && params != "?25" && params != "?7")
        return "an unexpected mode " + std::string(params);
      if (final != 'h' && final != 'l' && params.find('?') != std::string_view::npos)
        return "a private parameter outside a mode";
      if (final == 'J' && params != "2") return "an erase other than the whole screen";
      if (final == 'K' && !params.empty()) return "an erase other than to the end of the row";
      i = end + 1;
    } else if (b < 0x20 || b == 0x7F) {
      if (b != '\r' && b != '\n' && b != '\b' && b != '\a')
        return "control byte " + std::to_string(int{b}) + " sent";
      ++i;
    } else {
      std::size_t length = 1;
      const char32_t u = decodeUtf8(utf8.substr(i), length);
      if (u == 0xFFFD) return "a byte that is no character of the set";
      // These code points are controls, not text: U+009B, for one, is the single-character form of
      // CSI.
      if (u >= 0x80 && u <= 0x9F) return "a C1 control sent";
      i += length;
    }
  }
  return {};
}

// The character a terminal in the set shows for a cell, as the renderer
// sends it.
char32_t shownCharacter(const TermCell& cell, Charset charset) {
  std::size_t length = 0;
  if (charset == Charset::Utf8) return decodeUtf8(cell.character(), length);
  // A cell with code 0 has no Shift-JIS bytes to convert; outside UTF-8 it has to appear as an
  // ASCII bar.
  if (cell.code == 0) return '|';
  std::string bytes;
  // Two-byte codes hold the lead byte high: 0x82A0 is sent as 0x82, 0xA0. The result then goes
  // through asUtf8, as the played bytes do, so both sides compare alike.
  if (cell.code > 0xFF) {
    const char pair[2] = {static_cast<char>(cell.code >> 8), static_cast<char>(cell.code & 0xFF)};
    appendShiftJis(bytes, std::string_view(pair, 2), charset);
  } else {
    const char single = static_cast<char>(cell.code);
    appendShiftJis(bytes, std::string_view(&single, 1), charset);
  }
  return decodeUtf8(asUtf8(bytes, charset), length);
}

// A libvterm terminal that records what it is told. It owns vt_; screen_ and state_ belong to vt_
// and go with it. The callbacks hold a pointer to this object, so it must not be copied or moved.
class ModelTerminal {
 public:
  ModelTerminal(int rows, Charset charset) : rows_(rows), charset_(charset) {
    vt_ = vterm_new(rows, kScreenColumns);
    // UTF-8 whatever charset_ is, since play converts the bytes before libvterm sees them.
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    vterm_state_set_unrecognised_fallbacks(state_, &kFallbacks, this);
    // Comes after the callbacks are set, so that the cursor state set by the reset reaches
    // cursorVisible_ too.
    vterm_screen_reset(screen_, 1);
  }
  ~ModelTerminal() { vterm_free(vt_); }
  ModelTerminal(const ModelTerminal&) = delete;
  ModelTerminal& operator=(const ModelTerminal&) = delete;

  // Plays bytes in the terminal's character set; the first problem with
  // them, if any.
  std::string play(std::string_view bytes) {
    // Bytes that fail the check are never written to libvterm. The write runs the callbacks before
    // it returns, so unknown_ already covers these bytes; it is not cleared, so an unknown
    // sequence also fails later calls.
    const std::string utf8 = asUtf8(bytes, charset_);
    if (std::string p = sentProblem(utf8); !p.empty()) return p;
    vterm_input_write(vt_, utf8.data(), utf8.size());
    return unknown_;
  }

  int rows() const { return rows_; }
  bool cursorVisible() const { return cursorVisible_; }
  VTermPos cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return pos;
  }
  // Rows and columns count from 1 here, as in TermImage, but from 0 in libvterm and in what
  // cursor() returns.
  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  // The attribute the next character would be written with, not that of a cell already on the
  // screen.
  VTermValue pen(VTermAttr attr) const {
    VTermValue v;
    vterm_state_get_penattr(state_, attr, &v);
    return v;
  }

 private:
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<ModelTerminal*>(user)->cursorVisible_ = value->boolean != 0;
    return 1;
  }
  static void unknown(void* user, const std::string& what) {
    auto* m = static_cast<ModelTerminal*>(user);
    if (m->unknown_.empty()) m->unknown_ = "the terminal did not know " + what;
  }
  // libvterm calls this and the three handlers below only for what it does not handle itself;
  // returning 1 marks it as dealt with.
  static int control(unsigned char c, void* user) {
    unknown(user, "control " + std::to_string(int{c}));
    return 1;
  }
  static int csi(const char*, const long[], int, const char*, char command, void* user) {
    unknown(user, std::string("CSI ") + command);
    return 1;
  }
  static int osc(const char*, size_t, void* user) {
    unknown(user, "an OSC");
    return 1;
  }
  static int dcs(const char*, size_t, void* user) {
    unknown(user, "a DCS");
    return 1;
  }
  // The slots are filled by position in libvterm's order, so settermprop has to stay fourth.
  static constexpr VTermScreenCallbacks kScreenCallbacks = {nullptr, nullptr, nullptr, settermprop,
                                                            nullptr, nullptr, nullptr, nullptr};
  static constexpr VTermParserCallbacks kFallbacks = {nullptr, control, nullptr, csi,
                                                      osc,     dcs,     nullptr};

  int rows_;
  Charset charset_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  bool cursorVisible_ = true;
  std::string unknown_;
};

// libvterm reports 0 for a cell that was erased or never written and a space for a written one;
// both look the same.
bool isBlank(const VTermScreenCell& c) { return c.chars[0] == 0 || c.chars[0] == ' '; }

// The kind of colour must match as well as its value: an indexed colour fails in Direct mode even
// if it would look the same. ColourMode::None does not come here, as shownProblem deals with it
// first.
std::string colourProblem(const VTermColor& got, int colour, bool text, ColourMode mode) {
  if (mode == ColourMode::Direct) {
    const Rgb want = paletteColour(colour);
    if (!VTERM_COLOR_IS_RGB(&got) || got.rgb.red != want.r || got.rgb.green != want.g ||
        got.rgb.blue != want.b)
      return text ? "text colour" : "background";
    return {};
  }
  const int want = text ? textAnsi(colour) : planeAnsi(colour);
  if (!VTERM_COLOR_IS_INDEXED(&got) || got.indexed.idx != want)
    return text ? "text colour" : "background";
  return {};
}

// The model shows the image: every cell, and the cursor.
std::string shownProblem(const ModelTerminal& model, const TermImage& image, Charset charset,
                         ColourMode mode, int cursorRow, int cursorColumn, bool showCursor) {
  // Runs over the terminal's rows, not the image's, so the extra row of a taller terminal is
  // checked to be blank.
  for (int r = 1; r <= model.rows(); ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const VTermScreenCell got = model.cell(r, c);
      const auto where = [&] {
        return " at row " + std::to_string(r) + " column " + std::to_string(c);
      };
      if (r > image.rows) {
        if (!isBlank(got)) return "a row below the image is written" + where();
        continue;
      }
      const TermCell& want = image.at(r, c);
      // The second half of a double cell has no character of its own; it is looked at from its
      // Lead.
      if (want.span == Span::Trail) continue;
      const char32_t ch = shownCharacter(want, charset);
      const char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
      if (shown != ch) return "another character" + where();
      // A narrow character in the last column fails at once, and that test comes first so that
      // column c + 1 is never read outside the row.
      if (want.span == Span::Lead) {
        // Drawn two cells wide, or one with a blank after it.
        if (got.width == 1 && (c == kScreenColumns || !isBlank(model.cell(r, c + 1))))
          return "a narrow double-cell character without a blank after it" + where();
      } else if (got.width != 1) {
        return "a one-cell character drawn wide" + where();
      }
      // Only the presence of a line is compared, not its kind.
      if ((want.underline != kNoLine) != (got.attrs.underline != 0)) return "underline" + where();
      if (want.reverse != (got.attrs.reverse != 0)) return "reverse" + where();
      if (mode == ColourMode::None) {
        if (!VTERM_COLOR_IS_DEFAULT_FG(&got.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&got.bg))
          return "a colour without colours" + where();
        continue;
      }
      if (std::string p = colourProblem(got.bg, want.background, false, mode); !p.empty())
        return p + where();
      // With kAnyColour the image leaves the text colour open, so whatever the renderer sent is
      // accepted.
      if (want.foreground != kAnyColour)
        if (std::string p = colourProblem(got.fg, want.foreground, true, mode); !p.empty())
          return p + where();
    }
  }
  const VTermPos pos = model.cursor();
  // The wanted position is clamped because the screen's cursor may lie outside what is shown: row
  // 25 on a 24-row image is expected on row 24.
  if (pos.row + 1 != std::clamp(cursorRow, 1, image.rows) ||
      pos.col + 1 != std::clamp(cursorColumn, 1, kScreenColumns))
    return "the cursor elsewhere";
  if (model.cursorVisible() != showCursor) return "the cursor shown or hidden wrongly";
  return {};
}

// A block of the plane (the pixels under one cell) in one colour: the
// correction editor's dark cell.
void paintBlock(GraphicPlane& plane, int row, int column, int colour) {
  // Row and column count from 1, pixels from 0: row 2 covers y from kBlockHeight to 2 *
  // kBlockHeight - 1.
  const int x = (column - 1) * kBlockWidth;
  for (int y = (row - 1) * kBlockHeight; y < row * kBlockHeight; ++y)
    plane.drawLine(x, y, x + kBlockWidth - 1, y, colour);
}

}  // namespace

std::string runRenderCase(const std::uint8_t* data, std::size_t size) {
  CaseBytes in{data, size, 16};
  const int setup = in.byte();
  // The fourth entry repeats the first, here and in kModes, so that any two bits are a valid
  // index.
  static constexpr Charset kCharsets[] = {Charset::Utf8, Charset::EucJp, Charset::ShiftJis,
                                          Charset::Utf8};
  static constexpr ColourMode kModes[] = {ColourMode::Standard, ColourMode::None,
                                          ColourMode::Direct, ColourMode::Standard};
  // Bits 0-1 choose the set, 2-3 the colours, 4 the 25 rows, 5 the extra row. A setup of 0x16
  // gives Shift-JIS, no colours and 25 rows on a 25-row terminal.
  const Charset charset = kCharsets[setup & 3];
  const ColourMode mode = kModes[(setup >> 2) & 3];
  ImageOptions options;
  options.rows = setup & 16 ? 25 : 24;
  // Has to agree with the mode given to the renderer, as the image and the checks both depend on
  // it.
  options.noColour = mode == ColourMode::None;
  ModelTerminal model(options.rows + (setup & 32 ? 1 : 0), charset);

  TextScreen screen;
  GraphicPlane plane;
  ImageComposer composer;
  Renderer renderer(mode, charset);
  auto frame = [&](bool showCursor, bool beep) -> std::string {
    const TermImage& image = composer.update(screen, plane, options);
    // The composer updates a kept image; composing from nothing shows up a change that it missed.
    if (!(image == composeImage(screen, plane, options)))
      return "the kept image differs from a fresh one";
    const std::string bytes =
        renderer.frame(image, screen.cursorRow(), screen.cursorColumn(), beep, showCursor);
    if (std::string p = model.play(bytes); !p.empty()) return p;
    return shownProblem(model, image, charset, mode, screen.cursorRow(), screen.cursorColumn(),
                        showCursor);
  };

  int frames = 0;
  // The limits bound a case of any length. Steps that draw no frame pile up, so one frame may have
  // to show many changes at once.
  for (int step = 0; !in.done() && step < 64 && frames < 16; ++step) {
    std::string problem;
    switch (in.byte() % 12) {
      case 0:
        screen.write(in.text(40));
        break;
      case 1:
        screen.setColour(in.byte());
        break;
      case 2:
        screen.placeCursor(in.byte() % 27, in.byte() % 82);
        break;
      case 3:
        drawOnPlane(PlaneStep::Line, in, plane);
        break;
      case 4:
        drawOnPlane(PlaneStep::Box, in, plane);
        break;
      case 5:
        drawOnPlane(PlaneStep::Fill, in, plane);
        break;
      case 6:
        plane.clear(in.byte() % 16);
        break;
      case 7:
        // Three values in four paint colour 0; the fourth kind takes the colour from a further
        // byte.
        paintBlock(plane, in.byte() % kScreenRows + 1, in.byte() % kScreenColumns + 1,
                   in.byte() % 4 ? 0 : in.byte());
        break;
      case 8: {
        // A grid line along a column of cells, as the entry table draws.
        const int column = in.byte() % kScreenColumns;
        const int x = column * kBlockWidth + in.byte() % kBlockWidth;
        // Taken left to right: the byte is first cut to a row, then scaled to pixels. The line is
        // 1 to 8 cells long and may run on below the last row.
        const int top = in.byte() % kScreenRows * kBlockHeight;
        plane.drawLine(x, top, x, top + (in.byte() % 8 + 1) * kBlockHeight - 1, in.byte());
        break;
      }
      case 9:
        screen.blankRow(in.byte() % kScreenRows + 1);
        break;
      case 10: {
        const int how = in.byte();
        problem = frame(how & 1, how & 2);
        ++frames;
        break;
      }
      default:
        // Ctrl+L, a resume or a resize: everything drawn again.
        renderer.invalidate();
        composer.invalidate();
        problem = frame(true, false);
        ++frames;
        break;
    }
    if (!problem.empty()) return "step " + std::to_string(step) + ": " + problem;
  }
  // Checks the steps made since the last frame, and makes sure that one was drawn before the
  // hand-back, even for empty input.
  if (std::string p = frame(true, false); !p.empty()) return "last frame: " + p;

  // The hand-back: the pen plain, auto-wrap on, the cursor shown on a fresh
  // line below the last row in use.
  const int last = lastUsedRow(renderer.shown());
  const VTermPos before = model.cursor();
  if (std::string p = model.play(renderer.restoreBytes()); !p.empty()) return "hand-back: " + p;
  const VTermPos after = model.cursor();
  // With row 24 in use, a 24-row terminal keeps the cursor on row 24, while a 25-row one has it on
  // row 25. With no row in use the cursor only returns to the first column of its row.
  const int wantRow = last > 0 ? std::min(last + 1, model.rows()) : before.row + 1;
  if (after.row + 1 != wantRow || after.col != 0)
    return "hand-back: the cursor not on a fresh line below the last row in use";
  if (!model.cursorVisible()) return "hand-back: the cursor hidden";
  const VTermValue foreground = model.pen(VTERM_ATTR_FOREGROUND);
  const VTermValue background = model.pen(VTERM_ATTR_BACKGROUND);
  if (model.pen(VTERM_ATTR_UNDERLINE).number != 0 || model.pen(VTERM_ATTR_REVERSE).boolean ||
      !VTERM_COLOR_IS_DEFAULT_FG(&foreground.color) ||
      !VTERM_COLOR_IS_DEFAULT_BG(&background.color))
    return "hand-back: the pen not plain";
  // Auto-wrap: a character written past the last column goes on to the
  // next row.
  return model.play("\x1b[1;80Hab").empty() && model.cursor().row == 1 && model.cursor().col == 1
             ? std::string()
             : "hand-back: auto-wrap off";
}
