/*
 * Weighs one run of frames two ways: the bytes of the characters that differ from the frame
 * before, and the output of a single Renderer kept through the run.
 */
#include "bench/frame_bytes.h"

#include "terminal/renderer.h"

std::size_t changedCellBytes(const std::vector<Frame>& frames) {
  std::size_t total = 0;
  TermImage before;
  for (const Frame& frame : frames) {
    const TermImage& now = frame.image;
    if (before.rows != now.rows) {
      // A new height starts again from default cells, so images of two sizes are not compared.
      before.rows = now.rows;
      before.cells.assign(now.cells.size(), TermCell{});
    }
    for (int r = 1; r <= now.rows; ++r) {
      for (int c = 1; c <= kScreenColumns;) {
        // A double-cell character counts its bytes once if either cell changed; a lead in the last
        // column is taken alone, as it has no second cell in its row.
        const bool pair = now.at(r, c).span == Span::Lead && c < kScreenColumns;
        const int width = pair ? 2 : 1;
        bool changed = false;
        for (int k = c; k < c + width; ++k) changed = changed || !(now.at(r, k) == before.at(r, k));
        if (changed) total += now.at(r, c).character().size();
        c += width;
      }
    }
    before = now;
  }
  return total;
}

std::size_t rendererBytes(const std::vector<Frame>& frames, bool widensUnderline) {
  Renderer renderer(ColourMode::Standard, Charset::Utf8, {.widensUnderline = widensUnderline});
  std::size_t total = 0;
  for (const Frame& frame : frames)
    total += renderer.frame(frame.image, frame.cursorRow, frame.cursorColumn).size();
  return total;
}
