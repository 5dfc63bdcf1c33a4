// An image's exact shape for precise hit tests: one bit a pixel, frame-major
// (frame 0's rows top-down, then frame 1's). No bits means every pixel is
// solid, which is also what a picture with no clear pixel gets, so a
// background pays nothing for its shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tt {

class Mask {
 public:
  Mask() = default;  // every pixel solid
  // `pixels` pixels, none solid.
  explicit Mask(size_t pixels) : pixels_(pixels), bits_((pixels + 63) / 64) {}
  // From straight RGBA: solid where alpha is above 0. Empty when every
  // pixel is.
  static Mask fromAlpha(std::span<const uint8_t> rgba);
  // One byte a pixel, nonzero = solid (kept as given, even when all are).
  static Mask fromBytes(std::span<const uint8_t> solid);

  bool empty() const { return pixels_ == 0; }
  size_t size() const { return pixels_; }  // pixels; 0 when empty
  bool solid(size_t i) const { return (bits_[i / 64] >> (i % 64)) & 1u; }
  void set(size_t i, bool solid) {
    const uint64_t bit = uint64_t{1} << (i % 64);
    bits_[i / 64] = solid ? bits_[i / 64] | bit : bits_[i / 64] & ~bit;
  }
  void clear() { *this = Mask{}; }

 private:
  size_t pixels_ = 0;
  std::vector<uint64_t> bits_;
};

}  // namespace tt
