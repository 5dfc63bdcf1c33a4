// The end of the mix. The bus limiter turns the whole mix down while
// voices add up above kKnee (five piano notes struck at once peak near
// +10 dBFS), so a chord keeps its shape instead of being flattened. Soft
// clipping stays as the last guard; as the limiter holds the bus at the
// knee, in practice it only removes NaN. Levels up to kKnee pass unchanged;
// above it the curve bends smoothly (same slope at the knee) towards 1 and
// never reaches it, so nothing wraps or cracks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tt::audio {

inline constexpr float kKnee = 0.75f;
inline constexpr float kCeiling = 0.9999f;

inline float softClip(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  if (std::isnan(x)) return 0;
  const float over = (a - kKnee) / (1 - kKnee);
  const float bent = over < 1e6f ? kKnee + (1 - kKnee) * over / (1 + over) : kCeiling;
  return std::copysign(std::min(bent, kCeiling), x);
}

inline void softClip(float* samples, size_t n) {
  for (size_t i = 0; i < n; ++i) samples[i] = softClip(samples[i]);
}

// Peak limiter on interleaved stereo, both channels turned down together.
// The gain drops at once to hold a peak at kKnee (no look-ahead, so no
// latency) and recovers over kReleaseSeconds, slowly enough that a chord's
// beating peaks meet a steady gain. Levels at or below kKnee pass unchanged
// once the gain has recovered.
class BusLimiter {
 public:
  static constexpr double kReleaseSeconds = 0.15;

  explicit BusLimiter(int rate)
      : release_(static_cast<float>(1 - std::exp(-1 / (kReleaseSeconds * std::max(rate, 1))))) {}

  void process(float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
      float& l = stereo[2 * i];
      float& r = stereo[2 * i + 1];
      const float peak = std::max(std::fabs(l), std::fabs(r));
      // NaN compares false: the gain is kept and soft clipping zeroes it.
      if (peak * gain_ > kKnee) {
        gain_ = kKnee / peak;
      } else {
        gain_ = std::min(1.0f, gain_ + (1 - gain_) * release_);
        if (peak * gain_ > kKnee) gain_ = kKnee / peak;
      }
      l *= gain_;
      r *= gain_;
    }
  }
  float gain() const { return gain_; }

 private:
  float release_;  // share of the way back to 1 recovered per frame
  float gain_ = 1;
};

}  // namespace tt::audio
