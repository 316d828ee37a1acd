// The picture as a PNG file: 640 × 400 at 1×, 4-bit colour numbers with the
// 16 colours of the palette.
#pragma once

#include <string>

#include "picture/picture.h"

enum class PngDeflate {
  // Compressed through zlib when the build has it (TRIVEN_HAVE_ZLIB: about
  // 2 KB for a table screen); else as Stored.
  Compressed,
  // Stored deflate blocks (about 128 KB): needs no library.
  Stored,
};

// The bytes of the PNG file.
std::string encodePng(const Picture& picture, PngDeflate deflate = PngDeflate::Compressed);
