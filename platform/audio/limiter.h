// Soft clipping at the end of the mix: levels up to kKnee pass unchanged;
// above it the curve bends smoothly (same slope at the knee) towards 1 and
// never reaches it, so many loud voices saturate instead of wrapping or
// cracking.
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

}  // namespace tt::audio
