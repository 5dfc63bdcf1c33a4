// Loudness as the asset tools measure it (tools/loudness.py): BS.1770
// integrated loudness of one channel at 48 kHz, and an estimate of the
// true peak from four-times oversampling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tt::audio {

class LoudnessMeter {
 public:
  explicit LoudnessMeter(int rate);
  // Feeds samples in order; any number at a time.
  void add(const float* samples, size_t n);
  // Integrated loudness in LUFS of what was fed (absolute gate -70 LUFS,
  // relative gate -10 LU); -infinity for silence or less than one block.
  double integrated() const;

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  Biquad shelf_;
  Biquad high_pass_;
  size_t quarter_ = 0;            // samples in 100 ms
  size_t filled_ = 0;             // of the current quarter
  double sum_ = 0;                // K-weighted energy of the current quarter
  std::vector<double> quarters_;  // mean square of each finished 100 ms
};

// The highest absolute value between samples, from a cubic through each
// four neighbours at three points between every two samples, and at the
// samples themselves.
class TruePeakMeter {
 public:
  void add(const float* samples, size_t n);
  float peak() const { return peak_; }

 private:
  float last_[3] = {0, 0, 0};
  float peak_ = 0;
};

}  // namespace tt::audio
