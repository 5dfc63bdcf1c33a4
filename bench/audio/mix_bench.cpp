// One device buffer (256 frames at 48 kHz, 5.3 ms of sound) with 16 voices
// sounding. Target: at most 50 microseconds.
#include "platform/audio/mixer.h"
#include "tests/audio/ogg_tone.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using tt::audio::testing::oggTone;

constexpr size_t kBuffer = 256;

// The threshold picks the path measured: the tone lasts 2 seconds, so it is below a limit of 10
// and above one of 0.5.
void mixVoices(benchmark::State& state, double stream_above_seconds) {
  const std::string tone = oggTone({.hz = 440, .seconds = 2, .amplitude = 0.05f});
  // With no feeder thread, streams get data only from the feedStreams() call below. Every path
  // reads the same tone from memory, so no disk access enters the timing.
  tt::audio::Mixer mixer({.stream_above_seconds = stream_above_seconds,
                          .feeder_thread = false,
                          .read_asset = [&](std::string_view) { return std::optional(tone); }});
  const auto voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    const tt::SoundAsset asset{"snd_" + std::to_string(i), "sound/tone.ogg", 2};
    const tt::VoiceId v = mixer.play(i, asset, 0, true);
    // Gains climb by 0.01 a voice, from 0.5 to 0.65 with 16 voices.
    mixer.setVoiceGain(v, 0.5f + 0.01f * static_cast<float>(i));
  }
  std::vector<float> out(2 * kBuffer);
  size_t buffers = 0;
  for (auto _ : state) {
    // Streams are topped up outside the timed part, as the feeder thread does.
    if (++buffers % 64 == 0) {
      // Comes round every 64 buffers: 16,384 frames, or about 341 ms of sound at 48 kHz.
      state.PauseTiming();
      mixer.feedStreams();
      state.ResumeTiming();
    }
    mixer.render(out.data(), kBuffer);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_MixDecodedVoices(benchmark::State& state) {
  mixVoices(state, 10.0);
}
void BM_MixStreamedVoices(benchmark::State& state) {
  mixVoices(state, 0.5);
}

BENCHMARK(BM_MixDecodedVoices)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixStreamedVoices)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
