// The pace of a headless run. Its frames go as fast as the machine allows,
// except while a service's work runs on the wall clock (a real pack
// transfer): then each frame starts at least 1/30 s after the one before, as
// in the window, so a transfer spans about as many frames as it would there
// and a script's frame numbers keep their meaning. The frame-clocked
// stand-ins never ask for it: their runs stay as fast and as deterministic.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace tt::app {

class FramePacer {
 public:
  using Duration = std::chrono::nanoseconds;
  static constexpr Duration kFrame = std::chrono::nanoseconds(1'000'000'000 / 30);

  // `now`: a monotonic clock; `sleep`: waits that long.
  FramePacer(std::function<Duration()> now, std::function<void(Duration)> sleep);
  // On steady_clock, sleeping the thread.
  static FramePacer realTime();

  // Before each frame; `paced` while work runs on the wall clock. A frame
  // that took longer than 1/30 s is not made up for.
  void beforeFrame(bool paced);

 private:
  std::function<Duration()> now_;
  std::function<void(Duration)> sleep_;
  std::optional<Duration> last_start_;
};

}  // namespace tt::app
