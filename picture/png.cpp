/*
 * Encodes a picture as a PNG with 4-bit palette pixels, held in a string. The pixels are packed
 * two to a byte, wrapped in a zlib stream and written as a chunk after the header and the palette.
 * The stream is compressed when zlib is built in and asked for, and otherwise made of stored
 * blocks, so the encoder also works without the library.
 */
#include "picture/png.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef TRIVEN_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Eight shifts work one byte through the CRC in advance, low bit first, so crc32 needs one
    // lookup per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::string_view bytes) {
  // Both sums end below 65521 and so fit in 16 bits, which lets them be joined in one word.
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1, b = 0;
  // 5552 bytes is the most that can be summed before b could overflow.
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t end = std::min(bytes.size(), i + 5552);
    for (; i < end; ++i) {
      // Without the cast, a signed char of 0xFF would add -1 instead of 255.
      a += static_cast<unsigned char>(bytes[i]);
      b += a;
    }
    a %= kModulus;
    b %= kModulus;
  }
  return (b << 16) | a;
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC covers the type and the data but not the length, so the start is taken after the length
// is written. It is computed before its own bytes are appended, while the view into the string is
// still valid.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  putBigEndian(out, crc32(std::string_view(out).substr(start)));
}

// A zlib stream of stored deflate blocks (no compression).
std::string storedZlib(std::string_view raw) {
  std::string out = "\x78\x01";
  constexpr std::size_t kMaxBlock = 65535;
  std::size_t offset = 0;
  // The body runs at least once, so empty input still gets the final block a stream must have. A
  // picture's 321 * 400 = 128400 bytes make two blocks, of 65535 and 62865 bytes.
  do {
    const std::size_t length = std::min(kMaxBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    // The lowest bit marks the last block; the zero bits above it say the block is stored.
    out += static_cast<char>(last ? 1 : 0);
    const auto len = static_cast<std::uint16_t>(length);
    // The length is followed by its complement, which a decoder checks against it.
    const auto nlen = static_cast<std::uint16_t>(~len);
    out += static_cast<char>(len & 0xFF);
    out += static_cast<char>(len >> 8);
    out += static_cast<char>(nlen & 0xFF);
    out += static_cast<char>(nlen >> 8);
    out += raw.substr(offset, length);
    offset += length;
  } while (offset < raw.size());
  putBigEndian(out, adler32(raw));
  return out;
}

std::string zlibStream(std::string_view raw, PngDeflate deflate) {
#ifdef TRIVEN_HAVE_ZLIB
  if (deflate == PngDeflate::Compressed) {
    // On the way in, size is the buffer's capacity; compress2 replaces it with the length written,
    // to which the string is then cut. Any result but Z_OK falls through to the stored form.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) == Z_OK) {
      out.resize(size);
      return out;
    }
  }
#else
  (void)deflate;
#endif
  return storedZlib(raw);
}

}  // namespace

std::string encodePng(const Picture& picture, PngDeflate deflate) {
  // Each row: filter type 0 (none), then two pixels a byte, the left one in
  // the high nibble.
  constexpr int kRowBytes = 1 + kPictureWidth / 2;
  // The zero fill also sets each row's filter byte, which the loop below skips with its + 1.
  std::string raw(static_cast<std::size_t>(kRowBytes * kPictureHeight), '\0');
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* in = picture.row(y);
    char* out = raw.data() + y * kRowBytes + 1;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight pixels a word: each even pixel's nibble moved up beside the
      // odd one's, then the four bytes gathered.
      static_assert(kPictureWidth % 8 == 0);
      for (int x = 0; x < kPictureWidth; x += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, in + x, sizeof eight);
        // Upper bits must go before the packing, or they would spill into the neighbouring pixel's
        // nibble.
        eight &= 0x0F0F0F0F0F0F0F0FULL;
        // Pixels 1 to 8 in memory give pairs of 0x0078005600340012. The next two steps close the
        // gaps to 0x0000785600003412 and then 0x78563412, which is stored as the bytes 12 34 56 78
        // in hexadecimal, the leftmost pixel first.
        std::uint64_t pairs =
            ((eight & 0x00FF00FF00FF00FFULL) << 4) | (eight >> 8 & 0x00FF00FF00FF00FFULL);
        pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFULL;
        pairs = (pairs | pairs >> 16) & 0x00000000FFFFFFFFULL;
        const auto four = static_cast<std::uint32_t>(pairs);
        std::memcpy(out + x / 2, &four, sizeof four);
      }
    } else {
      for (int x = 0; x < kPictureWidth; x += 2)
        out[x / 2] = static_cast<char>(((in[x] & 0x0F) << 4) | (in[x + 1] & 0x0F));
    }
  }

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBigEndian(header, kPictureWidth);
  putBigEndian(header, kPictureHeight);
  // The explicit length keeps the zero bytes; a plain literal would end at the first one.
  header += std::string_view("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, no interlace
  putChunk(png, "IHDR", header);
  std::string palette;
  // The pixels are indices into this list, so its order must remain that of kPalette.
  for (const Rgb& c : kPalette) {
    palette += static_cast<char>(c.r);
    palette += static_cast<char>(c.g);
    palette += static_cast<char>(c.b);
  }
  putChunk(png, "PLTE", palette);
  putChunk(png, "IDAT", zlibStream(raw, deflate));
  putChunk(png, "IEND", "");
  return png;
}
