// One fuzz case of the picture and its PNG file: bytes as drawing on the
// text screen and the graphic plane, with the invariants of the pictures and
// files that come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Each step takes an operation byte and its arguments from the bytes: text
// written (any bytes, broken Shift-JIS included), a colour (any number), the
// cursor placed, a pixel, a line, a box, a fill, a cleared plane or a blanked
// row. After every step the incremental picture equals the picture composed
// afresh and every pixel changed lies in the area it names; at the end both
// PNG forms (compressed and stored) decode, CRCs and Adler-32 correct, to the
// same picture. Returns the first broken invariant, or an empty text.
std::string runPngCase(const std::uint8_t* data, std::size_t size);
