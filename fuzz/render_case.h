// One fuzz case: screens and planes made from bytes, drawn frame after frame
// by the terminal renderer and played on libvterm as a model terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte chooses the terminal: its character set, its colours (the
// 16 standard ones, 24-bit, none), 24 or 25 rows shown, and a terminal one
// row taller than that. The rest are steps: text of any bytes, colours, the
// cursor, lines, boxes, fills, a dark cell, a cleared plane, a frame, a
// redraw. After every frame the model shows each cell as wanted (character,
// width, colours, underline, reverse) and the cursor where it belongs; no
// byte sent is a control sequence other than the renderer's own; the
// hand-back leaves the pen plain, auto-wrap on, the cursor shown on a fresh
// line below the last row in use. Returns the first broken invariant.
std::string runRenderCase(const std::uint8_t* data, std::size_t size);
