/*
 * Stacks shelves downwards without gaps and fills each from left to right, so a shelf needs only
 * its used width and a live count. Columns freed on a shelf stay taken until its last rectangle
 * goes.
 */
#include "platform/gl/shelf_packer.h"

#include <algorithm>

namespace tt::gl {

std::optional<ShelfPacker::Spot> ShelfPacker::place(int w, int h, int max_x, int max_y) {
  max_x = std::min(max_x, width_);
  max_y = std::min(max_y, height_);
  if (w <= 0 || h <= 0 || w > max_x || h > max_y) return std::nullopt;
  // The lowest shelf that takes it, first without wasting most of a shelf's
  // height, then on a new shelf, then anywhere.
  auto pick = [&](bool thrifty) -> Shelf* {
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
      // When thrifty, a height of 10 skips a shelf of 24 (20 < 24) but takes one of 20.
      if (s.height < h || s.used + w > max_x || s.y + h > max_y || (thrifty && h * 2 < s.height))
        continue;
      if (!best || s.height < best->height) best = &s;
    }
    return best;
  };
  Shelf* shelf = pick(thrifty_);
  if (!shelf && next_y_ + h <= max_y) {
    shelves_.push_back({next_y_, h, 0, 0});
    next_y_ += h;
    shelf = &shelves_.back();
  }
  if (!shelf) shelf = pick(false);
  if (!shelf) return std::nullopt;
  const Spot spot{shelf->used, shelf->y};
  shelf->used += w;
  ++shelf->live;
  return spot;
}

int ShelfPacker::usedWidth() const {
  int w = 0;
  for (const Shelf& s : shelves_) w = std::max(w, s.used);
  return w;
}

void ShelfPacker::release(Spot spot) {
  for (Shelf& s : shelves_) {
    if (s.y != spot.y || spot.x < 0 || spot.x >= s.used || s.live <= 0) continue;
    if (--s.live == 0) s.used = 0;
    break;
  }
  // Only from the bottom up: an empty shelf between others keeps its row and height for reuse, as
  // those below cannot move.
  while (!shelves_.empty() && shelves_.back().live == 0) {
    next_y_ = shelves_.back().y;
    shelves_.pop_back();
  }
}

}  // namespace tt::gl
