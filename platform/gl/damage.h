// The parts of a window a frame changed, as a few boxes to draw again.
// Boxes near each other are merged (each box drawn again costs a pass over
// the frame's draws); too many, or too much of the window, and the whole
// window is one box.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tt::gl {

// Window pixels, rows top-down: [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
  bool intersects(const PixelBox& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelBox united(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  PixelBox clipped(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool operator==(const PixelBox&) const = default;
};

class Damage {
 public:
  static constexpr size_t kMaxBoxes = 6;
  // Boxes this close (pixels) are drawn as one: a pass saved is worth more
  // than the few pixels between them.
  static constexpr int kMergeGap = 16;
  // Past this share of the window, the window is drawn whole.
  static constexpr double kWholeShare = 0.6;

  explicit Damage(int window_w, int window_h) : window_{0, 0, window_w, window_h} {}

  // Adds a changed box, clipped to the window.
  void add(PixelBox box);
  void all() {
    boxes_[0] = window_;
    count_ = 1;
    whole_ = true;
  }
  bool whole() const { return whole_; }
  std::span<const PixelBox> boxes() const { return {boxes_.data(), count_}; }

 private:
  void removeAt(size_t i) { boxes_[i] = boxes_[--count_]; }

  PixelBox window_;
  std::array<PixelBox, kMaxBoxes + 1> boxes_{};
  size_t count_ = 0;
  bool whole_ = false;
};

}  // namespace tt::gl
