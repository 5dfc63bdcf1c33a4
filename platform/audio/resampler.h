// Linear sample-rate conversion of stereo frames, fed in pieces.
//
// Output frame i is the source at time i * from / to (source frames),
// interpolated between its two neighbours; the output ends at the last source
// frame. Any split of the same input gives the same output, so a streamed
// sound equals the same sound decoded at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tt::audio {

class Resampler {
 public:
  Resampler(int from_rate, int to_rate);

  // Appends to `out` every output frame that `n` more source frames
  // complete. Frames past the last source frame are never emitted, so the
  // input may end after any push.
  void push(const float* frames, size_t n, std::vector<float>& out);
  void reset();

  // Output frames for a source of `frames` frames.
  static int64_t outputFrames(int64_t frames, int from_rate, int to_rate);

 private:
  uint64_t from_;
  uint64_t to_;
  uint64_t next_ = 0;       // output frame to emit next
  uint64_t seen_ = 0;       // source frames pushed so far
  float last_[2] = {0, 0};  // source frame seen_ - 1
};

}  // namespace tt::audio
