#include "platform/audio/resampler.h"

namespace tt::audio {

Resampler::Resampler(int from_rate, int to_rate)
    : from_(static_cast<uint64_t>(from_rate)), to_(static_cast<uint64_t>(to_rate)) {}

void Resampler::reset() {
  next_ = 0;
  seen_ = 0;
  last_[0] = last_[1] = 0;
}

int64_t Resampler::outputFrames(int64_t frames, int from_rate, int to_rate) {
  if (frames <= 0) return 0;
  if (from_rate == to_rate) return frames;
  return (frames - 1) * to_rate / from_rate + 1;
}

void Resampler::push(const float* frames, size_t n, std::vector<float>& out) {
  if (n == 0) return;
  const uint64_t base = seen_;  // source index of frames[0]
  const uint64_t end = seen_ + n;
  if (from_ == to_) {
    out.insert(out.end(), frames, frames + 2 * n);
    next_ = end;
  } else {
    // Source frame k: frames[k - base], or last_ for base - 1.
    auto at = [&](uint64_t k, int c) { return k < base ? last_[c] : frames[2 * (k - base) + c]; };
    while (true) {
      const uint64_t t = next_ * from_;
      const uint64_t k = t / to_;
      const uint64_t rem = t % to_;
      if (k + (rem ? 1 : 0) >= end) break;
      const float f = static_cast<float>(rem) / static_cast<float>(to_);
      for (int c = 0; c < 2; ++c) {
        const float a = at(k, c);
        out.push_back(rem ? a + (at(k + 1, c) - a) * f : a);
      }
      ++next_;
    }
  }
  last_[0] = frames[2 * (n - 1)];
  last_[1] = frames[2 * (n - 1) + 1];
  seen_ = end;
}

}  // namespace tt::audio
