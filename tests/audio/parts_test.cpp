// The mixer's parts where a fault hides from whole-mix tests: the ring at
// its wrap, the resampler at chunk edges, the limiter's curve.
#include "platform/audio/limiter.h"
#include "platform/audio/resampler.h"
#include "platform/audio/spsc_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

std::vector<float> ramp(size_t frames) {
  std::vector<float> out(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = static_cast<float>(i);
    out[2 * i + 1] = -static_cast<float>(i);
  }
  return out;
}

TEST(ResamplerTest, AnySplitGivesTheSameExactlyInterpolatedOutput) {
  struct Case {
    int from, to;
  };
  const Case cases[] = {
      {44100, 48000}, {22050, 48000}, {96000, 48000}, {48000, 48000}, {8000, 48000}};
  constexpr size_t kFrames = 1000;
  const std::vector<float> in = ramp(kFrames);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    const auto expected_frames =
        static_cast<size_t>(Resampler::outputFrames(kFrames, c.from, c.to));
    for (const size_t chunk : {kFrames, size_t{1}, size_t{7}, size_t{256}}) {
      Resampler r(c.from, c.to);
      std::vector<float> out;
      for (size_t at = 0; at < kFrames; at += chunk)
        r.push(in.data() + 2 * at, std::min(chunk, kFrames - at), out);
      ASSERT_EQ(out.size(), 2 * expected_frames) << "chunk " << chunk;
      for (size_t i = 0; i < expected_frames; ++i) {
        // A ramp interpolates to the source time itself.
        const double t = static_cast<double>(i) * c.from / c.to;
        ASSERT_NEAR(out[2 * i], t, 1e-3 * (1 + t)) << "chunk " << chunk << " frame " << i;
        ASSERT_EQ(out[2 * i + 1], -out[2 * i]);
      }
    }
  }
}

TEST(ResamplerTest, ResetStartsAFreshPass) {
  const std::vector<float> in = ramp(100);
  Resampler r(44100, 48000);
  std::vector<float> first, second;
  r.push(in.data(), 100, first);
  r.reset();
  r.push(in.data(), 100, second);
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
