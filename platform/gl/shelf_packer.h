// Places rectangles on a page in rows ("shelves"): fast, good enough for
// sprites of similar heights, never moves what it placed. Room comes back a
// shelf at a time: once everything on a shelf is released the whole shelf is
// free again, and empty shelves at the bottom give their rows back.
#pragma once

#include <optional>
#include <vector>

namespace tt::gl {

class ShelfPacker {
 public:
  struct Spot {
    int x, y;
  };

  // thrifty: a rectangle under half a shelf's height opens a new shelf
  // while rows are left, rather than wasting most of the shelf's height
  // (good for many similar sprites); otherwise it goes beside taller ones
  // first (good for a few tall ones among wide ones).
  ShelfPacker(int width, int height, bool thrifty = true)
      : width_(width), height_(height), thrifty_(thrifty) {}

  // Top-left corner of a free w x h area, or nullopt when none is left.
  std::optional<Spot> place(int w, int h) { return place(w, h, width_, height_); }
  // The same within the page's first `max_x` columns and `max_y` rows.
  std::optional<Spot> place(int w, int h, int max_x, int max_y);
  // Gives back a rectangle `place` returned; each spot is released at most
  // once. An unknown spot does nothing.
  void release(Spot spot);
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the top taken by shelves (the rest is free).
  int usedHeight() const { return next_y_; }
  // Columns from the left taken on the widest shelf.
  int usedWidth() const;

 private:
  struct Shelf {
    int y, height, used;
    int live;  // rectangles placed and not yet released
  };
  int width_, height_;
  bool thrifty_;
  int next_y_ = 0;
  std::vector<Shelf> shelves_;  // top to bottom
};

}  // namespace tt::gl
