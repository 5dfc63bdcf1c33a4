#include "engine/schedule.h"

#include "engine/routines.h"

#include <algorithm>

namespace tt {

void Schedule::add(int step, RoutineId routine) {
  if (routine == kNone) return;
  // After every moment of the same step, so equal steps keep their order.
  auto at = std::upper_bound(moments_.begin(), moments_.end(), step,
                             [](int s, const Moment& m) { return s < m.step; });
  moments_.insert(at, Moment{step, routine});
  ++version_;
}

void Schedule::clear() {
  moments_.clear();
  ++version_;
}

void Schedule::advance(RoutineRegistry& routines) {
  if (!running || speed <= 0) return;
  const double from = position;
  const double to = position + speed;
  // Moved on first: a routine that stops or rewinds the schedule has the
  // last word on its position.
  position = to;
  const unsigned version = version_;
  auto it = std::lower_bound(moments_.begin(), moments_.end(), from,
                             [](const Moment& m, double s) { return m.step < s; });
  for (size_t i = static_cast<size_t>(it - moments_.begin()); i < moments_.size(); ++i) {
    const Moment m = moments_[i];
    if (m.step >= to) break;
    routines.run(m.routine);
    if (version_ != version || !running) return;
  }
  if (loop && !moments_.empty() && position > moments_.back().step) position = 0;
}

}  // namespace tt
