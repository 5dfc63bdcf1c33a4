// Resampling one second of a 44.1 kHz stereo file to the mixer's 48 kHz, in
// the feeder's 2048-frame chunks, as a streamed sound at another rate is
// decoded. Target: at most 2 ms (0.2 % of a core for a playing stream).
#include "platform/audio/resampler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFrom = 44100;
constexpr int kTo = 48000;
constexpr size_t kChunk = 2048;

void BM_ResampleOneSecond(benchmark::State& state) {
  std::vector<float> in(2 * kFrom);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.5f * std::sin(0.06f * static_cast<float>(i / 2));
  tt::audio::Resampler r(kFrom, kTo);
  std::vector<float> out;
  out.reserve(2 * kTo + 4096);
  for (auto _ : state) {
    out.clear();
    r.reset();
    for (size_t at = 0; at < kFrom; at += kChunk)
      r.push(in.data() + 2 * at, std::min(kChunk, kFrom - at), out);
    r.finish(out);
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_ResampleOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
