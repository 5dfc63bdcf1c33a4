/*
 * Keeps paced frames at least kFrame apart, start to start, by sleeping off whatever is left of
 * the interval.
 */
#include "app/frame_pacer.h"

#include <thread>
#include <utility>

namespace tt::app {

FramePacer::FramePacer(std::function<Duration()> now, std::function<void(Duration)> sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer FramePacer::realTime() {
  return FramePacer(
      [] {
        return std::chrono::duration_cast<Duration>(
            std::chrono::steady_clock::now().time_since_epoch());
      },
      [](Duration d) { std::this_thread::sleep_for(d); });
}

void FramePacer::beforeFrame(bool paced) {
  Duration start = now_();
  if (paced && last_start_ && start < *last_start_ + kFrame) {
    sleep_(*last_start_ + kFrame - start);
    // Read again, since a sleep may overrun; the next interval counts from the real start.
    start = now_();
  }
  last_start_ = start;
}

}  // namespace tt::app
