#include "game/base/ease.h"

#include <algorithm>
#include <cmath>

namespace tt::game {

double ease_curve(int curve, double pos) {
  if (!(pos > 0)) return 0;
  const double t = std::min(pos, 1.0);
  if (curve != 2) return t;
  // Smoothstep: exact at both ends and at the middle, no overshoot.
  return t * t * (3 - 2 * t);
}

}  // namespace tt::game
