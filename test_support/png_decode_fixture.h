// Reads back the PNG files the picture writes, checking each part on the
// way: the signature, every chunk's CRC, the header, the palette, the zlib
// stream (its Adler-32 checked by zlib) and each row's filter byte.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.h"

// After an error the other fields hold what was read up to that point, so check `error` first.
struct DecodedPng {
  std::string error;  // empty when the file was read whole
  std::vector<std::string> chunkTypes;
  std::vector<Rgb> palette;
  bool storedBlocks = false;  // the deflate stream's first block is stored
  Picture picture;
};

// The caller makes sure that four bytes are there. The casts to unsigned char keep a byte of 0x80
// or more from being sign-extended over the higher ones.
inline std::uint32_t readBigEndian(std::string_view s, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(s[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(s[at + 3])};
}

inline DecodedPng decodePng(std::string_view png) {
  DecodedPng out;
  if (png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    out.error = "no PNG signature";
    return out;
  }
  std::string header, idat;
  for (std::size_t at = 8; at < png.size();) {
    // A chunk without data still has 12 bytes: length, type and CRC, four each.
    if (png.size() - at < 12) {
      out.error = "a cut chunk";
      return out;
    }
    const std::uint32_t length = readBigEndian(png, at);
    // Subtracting from the size, which the check above keeps from wrapping, avoids adding an
    // untested length to `at`.
    if (png.size() - at - 12 < length) {
      out.error = "a chunk longer than the file";
      return out;
    }
    // The CRC covers the type and the data but not the length field.
    const std::string_view typeAndData = png.substr(at + 4, 4 + length);
    const std::uint32_t crc = readBigEndian(png, at + 8 + length);
    const auto computed =
        static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                           static_cast<uInt>(typeAndData.size())));
    if (crc != computed) {
      out.error = "bad CRC in " + std::string(typeAndData.substr(0, 4));
      return out;
    }
    const std::string type(typeAndData.substr(0, 4));
    const std::string_view data = typeAndData.substr(4);
    out.chunkTypes.push_back(type);
    if (type == "IHDR") header = data;
    if (type == "PLTE")
      for (std::size_t i = 0; i + 2 < data.size(); i += 3)
        out.palette.push_back({static_cast<std::uint8_t>(data[i]),
                               static_cast<std::uint8_t>(data[i + 1]),
                               static_cast<std::uint8_t>(data[i + 2])});
    // The chunks' data form one zlib stream, so they are joined before inflating.
    if (type == "IDAT") idat += data;
    at += 12 + length;
  }
  // The length is given because the header contains zero bytes: 0x0280 is 640 and 0x0190 is 400. A
  // file without IHDR fails here too.
  if (header != std::string("\0\0\x02\x80\0\0\x01\x90\x04\x03\0\0\0", 13)) {
    out.error = "not a 640x400 4-bit palette header";
    return out;
  }
  // Two bytes of zlib header come first; bits 1 and 2 of the next are the block type, 0 for
  // stored.
  out.storedBlocks = idat.size() > 2 && (static_cast<unsigned char>(idat[2]) & 0x06) == 0;
  constexpr std::size_t kRowBytes = 1 + kPictureWidth / 2;
  // One byte of room too many, so that a stream longer than the picture is noticed.
  std::string raw(kRowBytes * kPictureHeight + 1, '\0');
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                 reinterpret_cast<const Bytef*>(idat.data()),
                 static_cast<uLong>(idat.size())) != Z_OK ||
      rawSize != kRowBytes * kPictureHeight) {
    out.error = "the image data does not inflate to 400 rows";
    return out;
  }
  for (int y = 0; y < kPictureHeight; ++y) {
    const char* row = raw.data() + y * kRowBytes;
    // Only filter 0 leaves the bytes as pixels.
    if (row[0] != 0) {
      out.error = "row " + std::to_string(y) + " has filter " + std::to_string(int{row[0]});
      return out;
    }
    std::uint8_t* pixels = out.picture.pixels.data() + y * kPictureWidth;
    for (int x = 0; x < kPictureWidth; x += 2) {
      // The high half is the left pixel: for x = 6, row[4] gives pixels 6 and 7.
      const auto b = static_cast<unsigned char>(row[1 + x / 2]);
      pixels[x] = static_cast<std::uint8_t>(b >> 4);
      pixels[x + 1] = static_cast<std::uint8_t>(b & 0x0F);
    }
  }
  return out;
}
