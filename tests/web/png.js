// PNG to and from RGBA with node's zlib: decoding the PNG files the page
// saves and the program's screenshots (8-bit grey, RGB, RGBA; palettes of 1
// to 8 bits; not interlaced), encoding RGBA for pictures a failed test
// leaves behind.
'use strict';
const zlib = require('zlib');

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, depth, colour, palette, indices (palette images), rgba }
function decodePng(file) {
  if (!file.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG file');
  let at = 8, header = null, palette = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                 colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (!header || header.interlace !== 0) throw new Error('only non-interlaced PNG files are read here');
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header.colour];
  const palettedDepth = header.colour === 3 && [1, 2, 4, 8].includes(header.depth);
  if (header.depth !== 8 && !palettedDepth) throw new Error(`a depth of ${header.depth} bits is not read here`);
  const { width, height, depth } = header;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width * channels * depth / 8);
  const bpp = Math.max(1, channels * depth / 8);  // the filters' byte distance
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? pixels[y * stride + x - bpp] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? pixels[(y - 1) * stride + x - bpp] : 0;
      const v = line[x];
      pixels[y * stride + x] = (filter === 0 ? v : filter === 1 ? v + a : filter === 2 ? v + b
                                : filter === 3 ? v + ((a + b) >> 1) : v + paeth(a, b, c)) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  const indices = header.colour === 3 ? Buffer.alloc(width * height) : null;
  for (let i = 0; i < width * height; ++i) {
    const p = pixels.subarray(i * channels, (i + 1) * channels);
    let rgb;
    if (header.colour === 3) {
      // The leftmost pixel in the highest bits of its byte.
      const x = i % width, y = Math.floor(i / width), perByte = 8 / depth;
      const byte = pixels[y * stride + Math.floor(x / perByte)];
      const index = (byte >> ((perByte - 1 - x % perByte) * depth)) & ((1 << depth) - 1);
      indices[i] = index;
      rgb = [palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 255];
    } else if (header.colour === 0) rgb = [p[0], p[0], p[0], 255];
    else if (header.colour === 4) rgb = [p[0], p[0], p[0], p[1]];
    else if (header.colour === 2) rgb = [p[0], p[1], p[2], 255];
    else rgb = [p[0], p[1], p[2], p[3]];
    rgba.set(rgb, i * 4);
  }
  return { width, height, depth, colour: header.colour, palette, indices, rgba };
}

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Int32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
  }
  let c = -1;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([kSignature, chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)),
                        chunk('IEND', Buffer.alloc(0))]);
}

module.exports = { decodePng, encodePng };
