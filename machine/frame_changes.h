// What changed on the text screen and the graphic plane since a front-end
// last showed them, worked out here once for every front-end.
//
// The screen numbers its changes cell by cell and the plane block by block
// (a block is the 8 × 16 pixels under one cell). A front-end keeps a
// ShownFrame for each thing it draws (the terminal's image, the picture);
// at each frame it takes what changed since the last one and draws only
// that. A change may mark a cell whose look it left as it was, never the
// other way round, so drawing every marked cell keeps the display exact.
#pragma once

#include <cstdint>

#include "machine/graphic_plane.h"
#include "machine/text_screen.h"

// Where the cursor is and whether it shows.
struct CursorState {
  int row = 0;  // 0: none shown yet
  int column = 0;
  bool shown = false;
  bool operator==(const CursorState&) const = default;
};

inline CursorState cursorOf(const TextScreen& screen) {
  return {screen.cursorRow(), screen.cursorColumn(), screen.cursorShown()};
}

// The changes of one frame: rows and columns 1-based as on the screen,
// block rows and columns 0-based as on the plane.
class FrameChanges {
 public:
  FrameChanges(const TextScreen& screen, const GraphicPlane& plane, std::uint64_t textSeen,
               std::uint64_t planeSeen, bool whole, bool cursorMoved)
      : screen_(&screen),
        plane_(&plane),
        textSeen_(textSeen),
        planeSeen_(planeSeen),
        whole_(whole),
        cursorMoved_(cursorMoved) {
    // No row's version passes its screen's or plane's: where those stayed,
    // no row need be looked at.
    if (whole || screen.version() > textSeen)
      for (int row = 1; row <= kScreenRows && !text_; ++row) text_ = textRow(row);
    if (whole || plane.version() > planeSeen)
      for (int row = 0; row < kBlockRows && !planeChanged_; ++row) planeChanged_ = planeRow(row);
  }

  // Everything is to be drawn: the first frame, another screen or plane,
  // or a front-end that forgot what it showed.
  bool whole() const { return whole_; }
  // A cell of the text, or a pixel of the plane, changed.
  bool text() const { return text_; }
  bool textRow(int row) const { return whole_ || screen_->rowVersion(row) > textSeen_; }
  bool textCell(int row, int column) const {
    return whole_ || screen_->cellVersion(row, column) > textSeen_;
  }
  bool plane() const { return planeChanged_; }
  bool planeRow(int blockRow) const {
    return whole_ || plane_->blockRowVersion(blockRow) > planeSeen_;
  }
  bool planeBlock(int blockRow, int blockColumn) const {
    return whole_ || plane_->blockVersion(blockRow, blockColumn) > planeSeen_;
  }
  // The cursor moved, or was shown or hidden.
  bool cursor() const { return whole_ || cursorMoved_; }
  bool any() const { return text() || plane() || cursor(); }

 private:
  const TextScreen* screen_;
  const GraphicPlane* plane_;
  std::uint64_t textSeen_;
  std::uint64_t planeSeen_;
  bool whole_;
  bool cursorMoved_;
  bool text_ = false;
  bool planeChanged_ = false;
};

// What a front-end has shown of one screen and plane.
class ShownFrame {
 public:
  // What changed since the last take; from then on the screen and plane
  // as they are count as shown.
  FrameChanges take(const TextScreen& screen, const GraphicPlane& plane) {
    const FrameChanges changes = peek(screen, plane);
    screen_ = &screen;
    plane_ = &plane;
    textSeen_ = screen.version();
    planeSeen_ = plane.version();
    cursor_ = cursorOf(screen);
    whole_ = false;
    return changes;
  }
  // What changed since the last take, nothing counted as shown.
  FrameChanges peek(const TextScreen& screen, const GraphicPlane& plane) const {
    // Versions only rise; a lower one is another screen or plane at the
    // same address.
    const bool whole = whole_ || screen_ != &screen || plane_ != &plane ||
                       screen.version() < textSeen_ || plane.version() < planeSeen_;
    return {screen, plane, textSeen_, planeSeen_, whole, cursorOf(screen) != cursor_};
  }
  // The next frame draws everything (the display lost what it showed).
  void forget() { whole_ = true; }

 private:
  const TextScreen* screen_ = nullptr;
  const GraphicPlane* plane_ = nullptr;
  std::uint64_t textSeen_ = 0;
  std::uint64_t planeSeen_ = 0;
  CursorState cursor_;
  bool whole_ = true;
};
