// Easing curves for animations driven by a progress from 0 to 1.
#pragma once

namespace tt::game {

// The eased value of `pos` (0..1; clamped, NaN reads 0). Curve 2 eases in
// and out (slow at both ends, 0.5 at the middle, symmetric); any other
// curve is linear. Always 0 at 0 and 1 at 1.
double ease_curve(int curve, double pos);

}  // namespace tt::game
