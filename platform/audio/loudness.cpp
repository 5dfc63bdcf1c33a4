/*
 * Measures how loud a run of samples is and how high its waveform peaks between samples. Each
 * sample passes through two filters in turn, and its squared output builds up 100 ms mean squares.
 * The integrated figure is worked out from those on request, while the peak meter keeps a running
 * maximum and needs no such step.
 */
#include "platform/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tt::audio {

namespace {

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr size_t kQuartersPerBlock = 4;  // 400 ms blocks, 75 % overlap

double loudnessOf(double mean_square) {
  return -0.691 + 10 * std::log10(mean_square);
}

}  // namespace

// The K-weighting filter of BS.1770 at 48 kHz; other rates are measured with
// the same coefficients, which is close enough for levelling.
LoudnessMeter::LoudnessMeter(int rate)
    : shelf_{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
             0.73248077421585},
      high_pass_{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621},
      quarter_(static_cast<size_t>(std::max(rate, 10) / 10)) {}

void LoudnessMeter::add(const float* samples, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const double k = high_pass_.run(shelf_.run(samples[i]));
    sum_ += k * k;
    // A quarter left unfinished carries over to the next call and stays out of the result until
    // full.
    if (++filled_ < quarter_) continue;
    quarters_.push_back(sum_ / static_cast<double>(quarter_));
    sum_ = 0;
    filled_ = 0;
  }
}

double LoudnessMeter::integrated() const {
  std::vector<double> blocks;
  // Blocks start one quarter apart, so fewer than four full quarters give minus infinity.
  for (size_t i = 0; i + kQuartersPerBlock <= quarters_.size(); ++i) {
    double z = 0;
    for (size_t q = 0; q < kQuartersPerBlock; ++q) z += quarters_[i + q];
    z /= kQuartersPerBlock;
    if (z > 0 && loudnessOf(z) > kAbsoluteGate) blocks.push_back(z);
  }
  if (blocks.empty()) return -std::numeric_limits<double>::infinity();
  double mean = 0;
  for (double z : blocks) mean += z;
  mean /= static_cast<double>(blocks.size());
  // Averaging is done on power, not decibels: blocks of 0.1 and 0.001 average 0.0505, about -13.7,
  // so the gate is -23.7 and the second block, at -30.7, drops out.
  const double gate = loudnessOf(mean) + kRelativeGate;
  double sum = 0;
  size_t count = 0;
  for (double z : blocks) {
    if (loudnessOf(z) <= gate) continue;
    sum += z;
    ++count;
  }
  return count ? loudnessOf(sum / static_cast<double>(count))
               : -std::numeric_limits<double>::infinity();
}

void TruePeakMeter::add(const float* samples, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // Catmull-Rom between last_[1] and last_[2], with last_[0] and the new
    // sample as the outer neighbours.
    const float p0 = last_[0], p1 = last_[1], p2 = last_[2], p3 = samples[i];
    for (float t : {0.25f, 0.5f, 0.75f}) {
      // Samples 0, 1, 1, 0 give 1.125 at t = 0.5, above every sample.
      const float v = 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                              (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
      peak_ = std::max(peak_, std::fabs(v));
    }
    peak_ = std::max(peak_, std::fabs(p3));
    last_[0] = p1;
    last_[1] = p2;
    last_[2] = p3;
  }
}

}  // namespace tt::audio
