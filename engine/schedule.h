// A schedule: moments (a step and a routine) run as its position passes them.
//
// The position advances by `speed` steps per frame while running (speed 0
// pauses it without stopping). Moments at one step run in the order they
// were added. A routine may clear or stop the schedule it runs from; the
// remaining moments of that frame are then skipped.
#pragma once

#include "engine/ids.h"

#include <vector>

namespace tt {

class RoutineRegistry;

class Schedule {
 public:
  struct Moment {
    int step;
    RoutineId routine;
  };

  void add(int step, RoutineId routine);  // kNone routines are ignored
  void clear();
  bool empty() const { return moments_.empty(); }
  const std::vector<Moment>& moments() const { return moments_; }

  // One frame: runs the moments in [position, position + speed) and moves
  // the position on. Does nothing unless running with a positive speed.
  void advance(RoutineRegistry& routines);

  double position = 0;  // steps
  double speed = 1;     // steps per frame
  bool running = false;
  bool loop = false;  // when set, passing the last moment starts over at 0

 private:
  std::vector<Moment> moments_;  // sorted by step, stable among equal steps
  unsigned version_ = 0;         // bumped by every change of the moments
};

}  // namespace tt
