// Places rectangles on a page in rows ("shelves"): fast, good enough for
// sprites of similar heights, never moves what it placed and never reuses
// freed room.
#pragma once

#include <optional>
#include <vector>

namespace tt::gl {

class ShelfPacker {
 public:
  struct Spot {
    int x, y;
  };

  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // Top-left corner of a free w x h area, or nullopt when none is left.
  std::optional<Spot> place(int w, int h);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_;
  int next_y_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace tt::gl
