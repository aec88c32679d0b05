// png_writer.cpp — PNG files through libpng (real deflate compression: a
// screenshot is a tenth of its stored size), and the exact in-memory encoder
// of stored deflate blocks (each at most 65535 bytes) with its Adler-32.
//
// Layout: checksums, chunk writer, EncodePng, WritePng.
#include "engine/media/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include <png.h>

namespace df {
namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  const auto& t = CrcTable();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const RasterImage& image) {
  if (image.w <= 0 || image.h <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.w) * static_cast<size_t>(image.h))
    return {};

  // Raw scanlines: filter byte 0 then the row's bytes.
  const size_t rowBytes = static_cast<size_t>(image.w) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.h);
  for (int y = 0; y < image.h; ++y) {
    raw.push_back(0);
    const auto* row = reinterpret_cast<const uint8_t*>(&image.rgba[static_cast<size_t>(y) * image.w]);
    raw.insert(raw.end(), row, row + rowBytes);
  }

  std::vector<uint8_t> z;
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  z.push_back(0x78);  // deflate, 32K window
  z.push_back(0x01);  // no preset dictionary, fastest; 0x7801 % 31 == 0
  size_t pos = 0;
  do {
    const size_t len = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE = 00 (stored)
    z.push_back(static_cast<uint8_t>(len & 0xFF));
    z.push_back(static_cast<uint8_t>(len >> 8));
    z.push_back(static_cast<uint8_t>(~len & 0xFF));
    z.push_back(static_cast<uint8_t>((~len >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
    pos += len;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBE32(ihdr, static_cast<uint32_t>(image.w));
  PutBE32(ihdr, static_cast<uint32_t>(image.h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const RasterImage& image, const std::string& path) {
  if (image.w <= 0 || image.h <= 0 || image.rgba.size() < static_cast<size_t>(image.w) * static_cast<size_t>(image.h))
    return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.w);
  png.height = static_cast<png_uint_32>(image.h);
  png.format = PNG_FORMAT_RGBA;  // the pixels' bytes in memory order: r, g, b, a
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

}  // namespace df
