// The shelf packer: what it places stays on the page and never overlaps;
// released room comes back a shelf at a time.
#include "platform/gl/shelf_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt::gl {
namespace {

struct Rect {
  int x, y, w, h;
  bool overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

TEST(ShelfPackerTest, PlacedRectanglesStayInsideAndApart) {
  ShelfPacker packer(64, 64);
  // Mixed heights, including ones that waste a shelf and ones that only
  // fit beside taller neighbours once the page is full.
  const int sizes[][2] = {{30, 20}, {10, 4},  {20, 20}, {64, 8},  {5, 5}, {16, 16},
                          {16, 16}, {40, 10}, {3, 20},  {12, 12}, {2, 2}, {60, 1}};
  std::vector<Rect> placed;
  for (const auto& s : sizes) {
    const auto spot = packer.place(s[0], s[1]);
    if (!spot) continue;
    const Rect r{spot->x, spot->y, s[0], s[1]};
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 64 && r.y + r.h <= 64);
    for (const Rect& o : placed) EXPECT_FALSE(r.overlaps(o)) << r.x << "," << r.y;
    placed.push_back(r);
  }
  EXPECT_GE(placed.size(), 10u);
}

TEST(ShelfPackerTest, RefusesWhatCannotFit) {
  ShelfPacker packer(32, 32);
  const int bad[][2] = {{33, 1}, {1, 33}, {0, 4}, {4, -1}};
  for (const auto& s : bad) EXPECT_FALSE(packer.place(s[0], s[1]));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(packer.place(16, 16));
  EXPECT_FALSE(packer.place(1, 1));
}

TEST(ShelfPackerTest, AShelfComesBackWhenAllOfItIsReleased) {
  ShelfPacker packer(32, 32);
  const auto a = packer.place(16, 16), b = packer.place(16, 16);  // one shelf
  const auto c = packer.place(32, 16);                            // the next
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(packer.place(8, 8));
  packer.release(*a);
  EXPECT_FALSE(packer.place(8, 8)) << "half a shelf is not reused";
  packer.release(*b);
  const auto again = packer.place(32, 16);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->y, a->y);
  // Releasing the bottom shelves gives their rows back for any height.
  packer.release(*again);
  packer.release(*c);
  EXPECT_EQ(packer.usedHeight(), 0);
  EXPECT_TRUE(packer.place(32, 32));
  packer.release({5, 99});  // unknown: nothing
  EXPECT_EQ(packer.usedHeight(), 32);
}

// Placing within a corner of the page (an atlas texture's size so far)
// takes only room inside it, on old shelves or new ones, and reports the
// columns used.
TEST(ShelfPackerTest, PlacesWithinABoundWhenAsked) {
  ShelfPacker packer(64, 64);
  ASSERT_TRUE(packer.place(10, 16));
  EXPECT_EQ(packer.usedWidth(), 10);
  EXPECT_FALSE(packer.place(10, 8, 16, 20)) << "beside it passes column 16, below it row 20";
  EXPECT_FALSE(packer.place(4, 18, 64, 20)) << "too tall for the shelf; a new one passes row 20";
  const auto beside = packer.place(10, 16, 20, 16);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->x, 10);
  EXPECT_EQ(beside->y, 0);
  const auto below = packer.place(30, 8, 32, 24);
  ASSERT_TRUE(below);
  EXPECT_EQ(below->y, 16);
  EXPECT_EQ(packer.usedWidth(), 30);
}

}  // namespace
}  // namespace tt::gl
