// Brings a terminal from the picture it shows to the picture wanted: keeps
// what it has sent, and computes the bytes of the difference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/charset.h"
#include "terminal/colour_map.h"
#include "terminal/term_image.h"
#include "terminal/terminal_traits.h"
#include "terminal/underline_repair.h"

class Renderer {
 public:
  // What the terminal takes (terminal/terminal_traits.h): without
  // `underlineColour` no SGR 58 is sent (a terminal that misreads its colon
  // form); with `erasesInBackground` the terminal is taken to erase cells in
  // the current background (as nearly all do; GNU screen does not by
  // default); with `widensUnderline` the underline repair runs beside the
  // drawing (terminal/underline_repair.h: xterm with Unifont); with
  // `clipsRuns` the blank after a mark takes
  // the mark's colours, so that the mark's glyph is painted whole (st).
  explicit Renderer(ColourMode colours = ColourMode::Standard, Charset charset = Charset::Utf8,
                    const TerminalTraits& traits = {})
      : colours_(colours),
        charset_(charset),
        underlineColour_(traits.underlineColour),
        erasesInBackground_(traits.erasesInBackground),
        clipsRuns_(traits.clipsRuns) {
    if (traits.widensUnderline) repair_.emplace();
  }

  // The bytes that make the terminal show `wanted` with the cursor at (row,
  // column), shown or hidden: only the cells that differ from what it shows.
  // The cursor is hidden while drawing only when the frame is too large to
  // arrive in one read. `beep` adds one BEL. Empty when nothing changes.
  std::string frame(const TermImage& wanted, int cursorRow, int cursorColumn, bool beep = false,
                    bool showCursor = true);
  // The same for the composer's image, comparing only the rows it composed
  // again since the frame drawn last from it (every row when the last frame
  // was of another image). The bytes stay until the next frame.
  std::string_view frame(const ImageComposer& composer, int cursorRow, int cursorColumn,
                         bool beep = false, bool showCursor = true);

  // Forgets what the terminal shows: the next frame clears it and draws
  // every cell that a clear leaves otherwise (after a resize, a resume, or
  // at the start).
  void invalidate() { valid_ = false; }

  // The bytes that hand the terminal back: attributes reset, the cursor on a
  // fresh line below the last row in use, auto-wrap on, the cursor shown.
  std::string restoreBytes() const;

  // What the terminal shows; meaningful when drawn().
  const TermImage& shown() const { return shown_; }
  bool drawn() const { return valid_; }

  // Sent once by a crash handler, which cannot compute anything.
  static constexpr const char* kEmergencyRestore = "\x1b[0m\x1b[?7h\x1b[?25h\r\n";

 private:
  // What the terminal's SGR state is known to be; kUnknown forces a resend.
  static constexpr std::int8_t kDefault = -2;
  static constexpr std::int8_t kUnknown = -3;
  struct Pen {
    std::int8_t foreground = kUnknown;
    std::int8_t background = kUnknown;
    std::int8_t lineColour = kUnknown;
    int underline = -1;  // 0 off, 1 on, -1 unknown
    int reverse = -1;
  };

  // The frame's bytes in out_; with `composer`, its rows not composed
  // again since drawnVersion_ are taken to be as shown.
  void draw(const TermImage& wanted, const ImageComposer* composer, int cursorRow, int cursorColumn,
            bool beep, bool showCursor);
  // The row's cells that differ from those shown, looked for between
  // columns `from` and `to` (those outside are as shown).
  void drawRow(const TermImage& wanted, int row, std::string& out, int from, int to);
  // The first column of the row's blank tail, the cells up to column 80
  // that an erase in their background leaves as they are wanted, when the
  // tail holds column `reach`; 0 when it does not, when the terminal's
  // erase is not known or the tail is too short to be worth an erase.
  int erasableTail(const TermImage& wanted, int row, int reach) const;
  bool cheaperToRewrite(const TermImage& wanted, int row, int from, int to) const;
  int drawRun(const TermImage& wanted, int row, int first, int last, std::string& out);
  void moveTo(int row, int column, std::string& out);
  void usePen(const TermCell& cell, std::string& out);
  void putCharacter(const TermCell& cell, std::string& out) const;
  void put(const TermCell& cell, int column, int cells, std::string& out);
  // The last cell after `drawnTo` to draw again before the row goes on: the
  // cell after a mark's blank, and what the underline repair names; 0 when
  // there is none.
  int nextToRedraw(const TermImage& wanted, int row, int drawnTo) const;

  // Clears the terminal: the pen plain, auto-wrap off, the cursor hidden
  // and home. Returns whether the cells the clear leaves are known.
  bool clear(const TermImage& wanted, std::string& out);
  // Whether an erase leaves blanks in the terminal's current background
  // (where colours are sent) or in its own colours (where none are).
  bool erasesKnown() const { return erasesInBackground_ || colours_ == ColourMode::None; }

  ColourMode colours_;
  Charset charset_;
  bool underlineColour_;
  bool erasesInBackground_;
  bool clipsRuns_;
  bool valid_ = false;
  TermImage shown_;
  // The composer whose image the last frame drew, and its version then.
  const ImageComposer* drawnFrom_ = nullptr;
  std::uint64_t drawnVersion_ = 0;
  // The frame's bytes, and those of its cells, kept from frame to frame
  // so that a frame allocates nothing.
  std::string out_;
  std::string cells_;
  Pen pen_;
  int cursorRow_ = 0;     // 0: not known
  int cursorColumn_ = 0;  // 0: not known
  bool cursorShown_ = false;
  // Over a grid line an ambiguous mark is drawn, then its blank where the
  // cursor is: where the terminal drew the mark two cells wide, that blank
  // fell on the cell after, which is drawn again. 0: none in this row.
  int markSpill_ = 0;
  // Only where the terminal draws an underline wider than its text.
  std::optional<WideUnderlineRepair> repair_;
};

// The last row that shows a character or a line, 0 when none does.
int lastUsedRow(const TermImage& image);
