// Sample-rate conversion of interleaved stereo frames, fed in pieces, by
// libsoxr: a linear-phase band-limited filter (20-bit quality), so images
// and aliases of the source lie more than 100 dB down and the pass band
// reaches 91 % of the lower Nyquist frequency.
//
// Used where sounds are decoded (at load, and by the feeder for streamed
// sounds), never on the audio thread. The output is aligned with the source
// (the filter's delay is taken out) and, once finish() is called, exactly
// outputFrames() long. Any split of the same input gives the same output, so
// a streamed sound equals the same sound decoded at once. Equal rates pass
// the samples through untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct soxr;

namespace tt::audio {

class Resampler {
 public:
  Resampler(int from_rate, int to_rate);

  // Appends to `out` the output frames that `n` more source frames make
  // ready; the filter holds back a few milliseconds until finish().
  void push(const float* frames, size_t n, std::vector<float>& out);
  // The source has ended: appends the rest of the output.
  void finish(std::vector<float>& out);
  // Ready for a fresh source at the same rates.
  void reset();

  // Output frames for a source of `frames` frames: its length at the new
  // rate, rounded to the nearest frame.
  static int64_t outputFrames(int64_t frames, int from_rate, int to_rate);

 private:
  struct Free {
    void operator()(soxr* s) const;
  };
  // Runs the filter on `n` frames (null `frames`: the end of the source).
  void process(const float* frames, size_t n, std::vector<float>& out);

  int from_;
  int to_;
  std::unique_ptr<soxr, Free> soxr_;  // null for equal rates, or if it cannot be made
  int64_t seen_ = 0;                  // source frames pushed since the start or reset()
  int64_t emitted_ = 0;               // output frames appended since then
};

}  // namespace tt::audio
