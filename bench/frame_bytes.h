// What sending a sequence of frames to a terminal costs, in bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "bench/race_frames.h"

// The least any renderer can send: for each frame, the UTF-8 bytes of every
// character (narrow or double-cell) that differs from the frame before; the
// first frame is compared with a cleared terminal.
std::size_t changedCellBytes(const std::vector<Frame>& frames);

// What the program's renderer sends for the frames, all of them; with
// `widensUnderline`, as it sends them to xterm, which draws an underline
// twice as wide as its text with Unifont.
std::size_t rendererBytes(const std::vector<Frame>& frames, bool widensUnderline = false);
