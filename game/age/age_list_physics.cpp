/*
 * Turns finger movement into a scroll offset that comes to rest on a row. setStart sets the range,
 * press begins a hold, frame moves the offset, and release plans a glide that calcSpeed fits to a
 * row. The planning must match the friction in frame, or the list would stop between rows.
 */
#include "game/age/age_list_physics.h"

#include <algorithm>
#include <cmath>

namespace tt::game {

namespace {

double sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

int nearestRow(double offset) {
  return static_cast<int>(std::lround(offset / AgeListPhysics::kSpace));
}

}  // namespace

void AgeListPhysics::setStart(std::optional<int> age) {
  first_choose = !age.has_value();
  total_years = kOldestAge + (first_choose ? 1 : 0);
  const int start = first_choose ? kPlaceholderRow : std::clamp(*age, 0, kOldestAge);
  offset = start * kSpace;
  min_offset = 0;
  max_offset = total_years * kSpace;
  scroll_speed = 0;
}

void AgeListPhysics::press(double px, double py) {
  if (md) return;
  md = true;
  prev_y = py;
  start_x = px;
  start_y = py;
  scroll = false;
}

void AgeListPhysics::frame(double px, double py) {
  if (md) {
    scroll_speed = 2 * (prev_y - py);
    if ((offset <= min_offset && scroll_speed < 0) || (offset >= max_offset && scroll_speed > 0))
      scroll_speed = 0;
    prev_y = py;
    if (!scroll && std::hypot(px - start_x, py - start_y) > kDragStart) scroll = true;
  }
  if (scroll_speed == 0) return;
  const double was = sign(scroll_speed);
  // Friction comes before the move, so a speed of 2t covers t * (t - 1) pixels: 20 gives 18 + 16 +
  // ... + 2 = 90.
  scroll_speed -= 2 * was;
  if (sign(scroll_speed) != was) {
    scroll_speed = 0;
    return;
  }
  offset += scroll_speed;
  if (offset <= min_offset) {
    offset = min_offset;
    scroll_speed = sign(scroll_speed);
  } else if (offset >= max_offset) {
    offset = max_offset;
    scroll_speed = sign(scroll_speed);
  }
}

void AgeListPhysics::release(double py, double centre_y) {
  if (!md) return;
  md = false;
  double d = 0, t = 0;
  if (scroll) {
    scroll_speed = sign(scroll_speed) * std::min(std::abs(scroll_speed), kMaxReleaseSpeed);
    t = std::trunc(scroll_speed / 2);
    d = (std::abs(t) - 1) * std::abs(t) * sign(t);
    if (nearestRow(offset + d) == nearestRow(offset)) d = t = 0;
  } else {
    double shift = py - centre_y;
    // Rounds to whole rows: 70 below the centre gives 80, 30 gives 0.
    shift = std::trunc((shift + kSpace / 2 * sign(shift)) / kSpace) * kSpace;
    do {
      d += 2 * t;
      t += sign(shift);
    } while (std::abs(d) < std::abs(shift));
    calcSpeed(d, t);
  }
  calcSpeed(d, t);
}

void AgeListPhysics::calcSpeed(double d, double t) {
  double r = std::fmod(offset + d, kSpace);
  if (r > kSpace / 2) r -= kSpace;
  const double s = sign(r);
  // Positive when the glide overshoots its row and must be shortened; otherwise it is lengthened.
  const double dir = t == 0 ? -1 : s * sign(t);
  double best = kSpace, best_t = t;
  while (std::abs(best) >= std::abs(r) && best != 0) {
    best = r;
    best_t = t;
    if (dir > 0) {
      t -= s;
      r -= 2 * t * dir;
    } else {
      r -= 2 * t * dir;
      t -= s;
    }
  }
  // Shifts the start by the remaining miss: from offset 0, d 90 and t 10 become offset 8 and speed
  // 18, which glides 72 to row 1.
  offset -= best;
  scroll_speed = 2 * best_t;
}

int AgeListPhysics::row() const {
  return nearestRow(offset);
}

}  // namespace tt::game
