// One fuzz case of the Shift-JIS conversion: arbitrary bytes taken both as
// Shift-JIS and as UTF-8, each conversion compared with the C library's
// CP932 conversion as the program once used it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The C library's conversions, with the program's rules around them: bytes
// that form no character show as '?', 0x8160 shows as the wave dash U+301C.
std::string iconvToUtf8(std::string_view sjis);
std::optional<std::string> iconvFromUtf8(std::string_view utf8);

// Returns the first broken invariant, or an empty text: both directions
// agree with the C library, and whatever shows converts back to Shift-JIS.
std::string runSjisCase(const std::uint8_t* data, std::size_t size);
