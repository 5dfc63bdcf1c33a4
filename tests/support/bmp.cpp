/*
 * Builds a 24-bit BMP in memory by writing its 54-byte header, low byte first, over a buffer
 * already filled with grey.
 */
#include "tests/support/bmp.h"

#include <cstddef>
#include <cstdint>

namespace tt::testing {

std::string bmp(int w, int h) {
  // Rows are padded to a multiple of four bytes: w = 5 has 15 bytes of pixels and takes 16.
  const int row = (w * 3 + 3) / 4 * 4;
  const int size = 54 + row * h;
  std::string b(static_cast<size_t>(size), static_cast<char>(0x80));
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  put(0, 'B' | ('M' << 8), 2);
  put(2, static_cast<uint32_t>(size), 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (size_t at = 30; at < 54; at += 4) put(at, 0, 4);
  return b;
}

}  // namespace tt::testing
