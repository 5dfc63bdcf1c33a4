// The boxes a frame draws again: near ones become one, far ones stay
// apart, never more than a few, and the whole window past a share of it.
#include "platform/gl/damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt::gl {
namespace {

constexpr int kW = 1000, kH = 500;

struct Case {
  const char* name;
  std::vector<PixelBox> added;
  std::vector<PixelBox> want;  // in any order
  bool whole = false;
};

TEST(DamageTest, MergesNearBoxesAndKeepsFarOnesApart) {
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one box", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"empty and outside boxes add nothing", {{5, 5, 5, 9}, {kW, 0, kW + 9, 9}}, {}},
      {"clipped to the window", {{-5, -5, 10, 10}}, {{0, 0, 10, 10}}},
      {"far apart", {{0, 0, 10, 10}, {500, 0, 510, 10}}, {{0, 0, 10, 10}, {500, 0, 510, 10}}},
      {"within the gap", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 30, 10}}},
      // The third joins both, and the union takes them all.
      {"a bridge", {{0, 0, 10, 10}, {100, 0, 110, 10}, {5, 0, 105, 10}}, {{0, 0, 110, 10}}},
      {"over the limit, the closest pair joins",
       {{0, 0, 10, 10},
        {100, 0, 110, 10},
        {200, 0, 210, 10},
        {300, 0, 310, 10},
        {400, 0, 410, 10},
        {500, 0, 510, 10},
        {500, 40, 510, 50}},
       {{0, 0, 10, 10},
        {100, 0, 110, 10},
        {200, 0, 210, 10},
        {300, 0, 310, 10},
        {400, 0, 410, 10},
        {500, 0, 510, 50}}},
      {"most of the window", {{0, 0, 700, 500}}, {{0, 0, kW, kH}}, true},
      {"most of it in pieces", {{0, 0, 400, 500}, {600, 0, 1000, 500}}, {{0, 0, kW, kH}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Damage d(kW, kH);
    for (const PixelBox& b : c.added) d.add(b);
    EXPECT_EQ(d.whole(), c.whole);
    std::vector<PixelBox> got(d.boxes().begin(), d.boxes().end());
    ASSERT_EQ(got.size(), c.want.size());
    for (const PixelBox& w : c.want) EXPECT_NE(std::find(got.begin(), got.end(), w), got.end());
  }
}

}  // namespace
}  // namespace tt::gl
