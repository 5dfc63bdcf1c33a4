#include "platform/gl/damage.h"

#include <limits>

namespace tt::gl {

namespace {

PixelBox grown(const PixelBox& b, int by) {
  return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

}  // namespace

void Damage::add(PixelBox box) {
  if (whole_) return;
  box = box.clipped(window_);
  if (box.empty()) return;
  // Merged with every box it comes near, and those again with theirs.
  for (size_t i = 0; i < count_;) {
    if (grown(boxes_[i], kMergeGap).intersects(box)) {
      box = box.united(boxes_[i]);
      removeAt(i);
      i = 0;
    } else {
      ++i;
    }
  }
  boxes_[count_++] = box;
  if (count_ > kMaxBoxes) {
    // The pair whose union adds the least area becomes one.
    size_t a = 0, b = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < count_; ++i)
      for (size_t j = i + 1; j < count_; ++j) {
        const int64_t extra =
            boxes_[i].united(boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
        if (extra < best) {
          best = extra;
          a = i;
          b = j;
        }
      }
    boxes_[a] = boxes_[a].united(boxes_[b]);
    removeAt(b);
  }
  int64_t total = 0;
  for (size_t i = 0; i < count_; ++i) total += boxes_[i].area();
  if (static_cast<double>(total) > kWholeShare * static_cast<double>(window_.area())) all();
}

}  // namespace tt::gl
