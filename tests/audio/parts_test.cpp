// The mixer's parts where a fault hides from whole-mix tests: the ring at
// its wrap, the resampler at chunk edges, the limiter's curve.
#include "platform/audio/limiter.h"
#include "platform/audio/resampler.h"
#include "platform/audio/spsc_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <numeric>
#include <thread>
#include <vector>

namespace tt::audio {
namespace {

TEST(SpscRingTest, BulkPushAndPopAcrossTheWrap) {
  SpscRing<int> ring(8);
  EXPECT_EQ(ring.capacity(), 8u);
  int next_in = 0, next_out = 0;
  for (const size_t n : {5u, 6u, 7u, 3u, 8u, 1u}) {
    std::vector<int> in(n);
    std::iota(in.begin(), in.end(), next_in);
    ASSERT_EQ(ring.push(in.data(), n), n);
    next_in += static_cast<int>(n);
    std::vector<int> out(n);
    ASSERT_EQ(ring.pop(out.data(), n), n);
    for (int v : out) ASSERT_EQ(v, next_out++);
  }
  const std::vector<int> many(20, 1);
  EXPECT_EQ(ring.push(many.data(), many.size()), 8u);  // only what fits
  EXPECT_EQ(ring.freeSpace(), 0u);
  int v = 0;
  EXPECT_FALSE(ring.push(v));
}

TEST(SpscRingTest, TwoThreadsSeeEveryValueInOrder) {
  constexpr int kCount = 200000;
  SpscRing<int> ring(64);
  std::thread producer([&] {
    for (int i = 0; i < kCount;)
      if (ring.push(i)) ++i;
  });
  int expected = 0;
  bool ordered = true;
  while (expected < kCount) {
    int v = 0;
    if (!ring.pop(v)) continue;
    ordered = ordered && v == expected;
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(ordered);
}

// A stereo sine of `frames` frames at `hz`, its left channel negated on the right.
std::vector<float> sine(size_t frames, double hz, int rate) {
  std::vector<float> out(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
    out[2 * i + 1] = -out[2 * i];
  }
  return out;
}

std::vector<float> resampled(const std::vector<float>& in, int from, int to, size_t chunk) {
  Resampler r(from, to);
  std::vector<float> out;
  const size_t frames = in.size() / 2;
  for (size_t at = 0; at < frames; at += chunk)
    r.push(in.data() + 2 * at, std::min(chunk, frames - at), out);
  r.finish(out);
  return out;
}

TEST(ResamplerTest, AnySplitGivesTheSameOutputOfTheSourcesLength) {
  constexpr size_t kFrames = 5000;
  for (const int from : {44100, 22050, 96000, 8000}) {
    SCOPED_TRACE(from);
    const std::vector<float> in = sine(kFrames, 440, from);
    const std::vector<float> whole = resampled(in, from, 48000, kFrames);
    ASSERT_EQ(whole.size(), 2 * static_cast<size_t>(Resampler::outputFrames(kFrames, from, 48000)));
    EXPECT_EQ(whole.size() / 2, static_cast<size_t>(std::lround(kFrames * 48000.0 / from)));
    for (const size_t chunk : {size_t{1}, size_t{7}, size_t{256}})
      EXPECT_EQ(resampled(in, from, 48000, chunk), whole) << "chunk " << chunk;
  }
  const std::vector<float> in = sine(kFrames, 440, 48000);
  EXPECT_EQ(resampled(in, 48000, 48000, 7), in);  // the mixer's rate passes untouched
  // A header claiming any length gives a length, not an overflow.
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(Resampler::outputFrames(kHuge, 44100, 48000), kHuge);
  EXPECT_EQ(Resampler::outputFrames(kHuge, 96000, 48000), int64_t{1} << 62);  // half, rounded
}

// The output less the tone it should be (a least-squares fit of a sine at
// the expected frequency over the middle, clear of the edges): images,
// aliases and any error of pitch are all left in the rest. A linear
// interpolator leaves its images of a 10 kHz tone only 20 dB down.
TEST(ResamplerTest, OnlyTheToneComesOutOnPitchWithImagesAndAliasesFarDown) {
  struct Case {
    int from;
    double hz;
    bool kept;  // false: above the new Nyquist frequency, so all of it must go
  };
  const Case cases[] = {{44100, 10000, true},
                        {22050, 5000, true},
                        {32000, 12000, true},
                        {96000, 10000, true},
                        {96000, 30000, false}};
  constexpr int kTo = 48000;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " Hz, a " << c.hz << " Hz tone");
    const std::vector<float> out =
        resampled(sine(static_cast<size_t>(c.from), c.hz, c.from), c.from, kTo, 4096);
    ASSERT_EQ(out.size(), 2u * kTo);
    const size_t from = kTo / 10, to = kTo - kTo / 10;
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = from; i < to; ++i) {
      const double w = 2 * std::numbers::pi * c.hz * static_cast<double>(i) / kTo;
      const double sn = std::sin(w), cs = std::cos(w), y = out[2 * i];
      ss += sn * sn, cc += cs * cs, sc += sn * cs, ys += y * sn, yc += y * cs;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double tone = 0, rest = 0;
    for (size_t i = from; i < to; ++i) {
      const double w = 2 * std::numbers::pi * c.hz * static_cast<double>(i) / kTo;
      const double fit = a * std::sin(w) + b * std::cos(w);
      tone += fit * fit;
      rest += (out[2 * i] - fit) * (out[2 * i] - fit);
      ASSERT_EQ(out[2 * i + 1], -out[2 * i]);
    }
    const double in_power = 0.125 * static_cast<double>(to - from);  // (0.5)^2 / 2 a frame
    const double tone_db = 10 * std::log10(tone / in_power + 1e-30);
    const double rest_db = 10 * std::log10(rest / in_power + 1e-30);
    std::cout << c.from << " -> " << kTo << ", " << c.hz << " Hz: tone " << tone_db
              << " dB, the rest " << rest_db << " dB\n";
    if (c.kept) {
      EXPECT_NEAR(tone_db, 0, 0.1);
      EXPECT_LT(rest_db, -80);
    } else {
      EXPECT_LT(10 * std::log10((tone + rest) / in_power + 1e-30), -80);
    }
  }
}

TEST(ResamplerTest, ResetStartsAFreshPass) {
  const std::vector<float> in = sine(1000, 440, 44100);
  Resampler r(44100, 48000);
  std::vector<float> first, second;
  r.push(in.data(), 1000, first);
  r.finish(first);
  r.reset();
  r.push(in.data(), 1000, second);
  r.finish(second);
  EXPECT_EQ(first, second);
}

TEST(LimiterTest, PassesQuietLevelsAndBendsLoudOnesBelowFullScale) {
  struct Case {
    float in;
    float low, high;  // bounds of the output
  };
  const Case cases[] = {
      {0, 0, 0},     {0.5f, 0.5f, 0.5f}, {-kKnee, -kKnee, -kKnee}, {0.8f, 0.79f, 0.8f},
      {1, kKnee, 1}, {4, 0.95f, 1},      {1e30f, 0.99f, 1},        {-1e30f, -1, -0.99f},
  };
  for (const Case& c : cases) {
    const float out = softClip(c.in);
    EXPECT_GE(out, c.low) << c.in;
    EXPECT_LE(out, c.high) << c.in;
    EXPECT_LT(std::fabs(out), 1.0f) << c.in;
  }
  float previous = 0;
  for (float x = 0; x < 3; x += 0.01f) {
    const float y = softClip(x);
    ASSERT_GE(y, previous) << x;  // no fold-back
    previous = y;
  }
}

// Five loud tones at once: after the short attack the bus sits at the knee
// with the chord's shape intact (one gain for both channels, no bending),
// quiet input passes exactly, and the gain recovers once the chord ends.
TEST(LimiterTest, BusLimiterTurnsAChordDownWholeAndRecovers) {
  constexpr int kRate = 48000;
  BusLimiter limiter(kRate);
  const auto chord = [](size_t i) {
    double v = 0;
    for (const double hz : {262.0, 330.0, 392.0, 523.0, 659.0})
      v += 0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate);
    return static_cast<float>(v);
  };
  std::vector<float> quiet(2 * 256);
  for (size_t i = 0; i < 256; ++i) quiet[2 * i] = quiet[2 * i + 1] = 0.5f * chord(i) / 2.5f;
  std::vector<float> out = quiet;
  limiter.process(out.data(), 256);
  EXPECT_EQ(out, quiet);

  const size_t n = kRate / 2;
  std::vector<float> loud(2 * n);
  for (size_t i = 0; i < n; ++i) {
    loud[2 * i] = chord(i);
    loud[2 * i + 1] = 0.25f * chord(i);  // quieter right: turned down by the left's level
  }
  out = loud;
  limiter.process(out.data(), n);
  float peak = 0;
  for (size_t i = kRate / 100; i < n; ++i) {
    peak = std::max(peak, std::fabs(out[2 * i]));
    if (std::fabs(loud[2 * i]) > 0.1f) {
      ASSERT_NEAR(out[2 * i + 1] / out[2 * i], 0.25f, 1e-4f) << i;
    }
  }
  EXPECT_LE(peak, kKnee * 1.01f);
  EXPECT_GT(peak, kKnee * 0.9f);

  std::vector<float> after(2 * kRate, 0.0f);
  limiter.process(after.data(), kRate);
  EXPECT_GT(limiter.gain(), 0.99f);
}

}  // namespace
}  // namespace tt::audio
