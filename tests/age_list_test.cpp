// The year picker's scrolling, frame by frame: taps, released drags, the
// two ends of the list.
#include "game/age/age_list_physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tt::game {
namespace {

constexpr double kCentre = 287;  // the picker's centre line
constexpr double kRow = AgeListPhysics::kSpace;

// A picker without the placeholder, resting on `row`.
AgeListPhysics restingOn(int row) {
  AgeListPhysics p;
  p.setStart(row);
  return p;
}

// What a glide did after the release: where its start moved, and the
// distance of each frame until it stopped.
struct Glide {
  double start_shift = 0;
  double speed = 0;  // right after the release
  std::vector<double> steps;
};

Glide glideAfter(AgeListPhysics& p, double before) {
  Glide g;
  g.start_shift = p.offset - before;
  g.speed = p.scroll_speed;
  for (int frame = 0; frame < 200 && p.moving(); ++frame) {
    const double at = p.offset;
    p.frame(0, 0);
    if (p.offset != at) g.steps.push_back(p.offset - at);
  }
  return g;
}

// A finger down and up at `dy` from the centre line, one frame apart.
Glide tap(AgeListPhysics& p, double dy) {
  const double y = kCentre + dy;
  p.press(0, y);
  p.frame(0, y);
  const double before = p.offset;
  p.release(y, kCentre);
  return glideAfter(p, before);
}

// A drag whose release finds `speed` (the picker resting on a row).
Glide releaseAt(AgeListPhysics& p, double speed) {
  p.press(0, kCentre);
  p.scroll = true;
  p.scroll_speed = speed;
  const double before = p.offset;
  p.release(kCentre, kCentre);
  return glideAfter(p, before);
}

// The glide of speed v moves v - 2, v - 4, ... 2 on consecutive frames.
std::vector<double> falling(double speed) {
  std::vector<double> steps;
  const double s = speed > 0 ? 1 : -1;
  for (double v = std::abs(speed) - 2; v > 0; v -= 2) steps.push_back(s * v);
  return steps;
}

struct GlideCase {
  double input;  // tap: pixels below the centre line; drag: release speed
  double start_shift, speed;
  int rows;
  size_t frames;
};

void expectGlide(const Glide& g, const GlideCase& c, int from_row, const AgeListPhysics& p) {
  EXPECT_EQ(g.start_shift, c.start_shift);
  EXPECT_EQ(g.speed, c.speed);
  EXPECT_EQ(g.steps, falling(c.speed)) << "frame by frame";
  EXPECT_EQ(g.steps.size(), c.frames);
  EXPECT_EQ(p.offset, (from_row + c.rows) * kRow) << "ends exactly on a row";
  EXPECT_EQ(p.row(), from_row + c.rows);
}

TEST(AgeList, TapsGlideToTheTappedRow) {
  const GlideCase cases[] = {
      {0, 0, 0, 0, 0},         {39, 0, 0, 0, 0},      {-39, 0, 0, 0, 0},   {40, 8, 18, 1, 8},
      {119, 8, 18, 1, 8},      {-40, -8, -18, -1, 8}, {120, 4, 26, 2, 12}, {199, 4, 26, 2, 12},
      {-199, -4, -26, -2, 12}, {200, 0, 32, 3, 15},   {279, 0, 32, 3, 15}, {-200, 0, -32, -3, 15},
  };
  for (const GlideCase& c : cases) {
    SCOPED_TRACE(c.input);
    AgeListPhysics p = restingOn(40);
    const Glide g = tap(p, c.input);
    expectGlide(g, c, 40, p);
  }
}

TEST(AgeList, OneRowTapOffsetsFrameByFrame) {
  AgeListPhysics p = restingOn(40);
  tap(p, 0);  // a tap on the centre line changes nothing
  const double y = kCentre + 60;
  p.press(0, y);
  p.frame(0, y);
  p.release(y, kCentre);
  std::vector<double> offsets = {p.offset};
  while (p.moving()) {
    p.frame(0, 0);
    offsets.push_back(p.offset);
  }
  const double b = 40 * kRow;
  EXPECT_EQ(offsets, (std::vector<double>{b + 8, b + 24, b + 38, b + 50, b + 60, b + 68, b + 74,
                                          b + 78, b + 80, b + 80}));
}

TEST(AgeList, ReleasedDragsGlideTenAndTwentyFiveRows) {
  const GlideCase cases[] = {
      {58, -12, 58, 10, 28},    {-58, 12, -58, -10, 28},
      {90, 20, 90, 25, 44},     {200, 20, 90, 25, 44},  // limited to 90: the longest glide
      {-90, -20, -90, -25, 44},
  };
  for (const GlideCase& c : cases) {
    SCOPED_TRACE(c.input);
    AgeListPhysics p = restingOn(50);
    const Glide g = releaseAt(p, c.input);
    expectGlide(g, c, 50, p);
  }
}

TEST(AgeList, AFingerMovingThirtyPixelsAFrameReleasesAtFiftyEight) {
  AgeListPhysics p = restingOn(50);
  double y = kCentre;
  p.press(0, y);
  p.frame(0, y);
  for (int i = 0; i < 3; ++i) {
    y -= 30;
    p.frame(0, y);
    EXPECT_EQ(p.scroll_speed, 58);
  }
  EXPECT_TRUE(p.scroll);
  EXPECT_EQ(p.offset, 50 * kRow + 3 * 58) << "the rows follow at twice the finger, less 2";
  p.release(y, kCentre);
  while (p.moving()) p.frame(0, 0);
  EXPECT_EQ(std::fmod(p.offset, kRow), 0) << "settles on a row";
}

TEST(AgeList, TheListStopsAtBothEnds) {
  {
    AgeListPhysics p = restingOn(1);
    tap(p, -240);  // three rows up from row 1
    EXPECT_EQ(p.offset, 0);
    EXPECT_EQ(p.row(), 0);
    EXPECT_FALSE(p.moving());
  }
  {
    AgeListPhysics p = restingOn(118);
    releaseAt(p, 90);
    EXPECT_EQ(p.offset, p.max_offset);
    EXPECT_EQ(p.row(), AgeListPhysics::kOldestAge);
    EXPECT_FALSE(p.moving());
  }
  {
    // A drag toward the outside does not move the first row.
    AgeListPhysics p = restingOn(0);
    p.press(0, kCentre);
    for (int i = 1; i <= 5; ++i) p.frame(0, kCentre + 20 * i);
    EXPECT_EQ(p.offset, 0);
    EXPECT_EQ(p.scroll_speed, 0);
  }
}

TEST(AgeList, AFirstChoiceHasThePlaceholderRow) {
  AgeListPhysics p;
  p.setStart(std::nullopt);
  EXPECT_EQ(p.total_years, 121);
  EXPECT_EQ(p.row(), AgeListPhysics::kPlaceholderRow);
  EXPECT_TRUE(p.onPlaceholder());
  EXPECT_EQ(p.ageOfRow(13), 13);
  EXPECT_EQ(p.ageOfRow(15), 14);
  EXPECT_EQ(p.ageOfRow(121), 120);
  tap(p, 80);
  EXPECT_FALSE(p.onPlaceholder());
  EXPECT_EQ(p.ageOfRow(p.row()), 14);
}

}  // namespace
}  // namespace tt::game
