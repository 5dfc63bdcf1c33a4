/*
 * Checks a mixer without a device or a feeder thread: the test itself decides when streams are fed
 * and buffers are made. Each sound is kept as bytes in memory and decoded here a second time;
 * expectedMix sums those decodes into the reference that samplesNear holds against the mixer's
 * output. A rebuild starts a new mixer at frame 0 but keeps the sounds added before it, so ids go
 * on rising.
 */
#include "tests/audio/mixer_fixture.h"

#include "platform/audio/sound_data.h"

#include <cmath>

namespace tt::audio::testing {

namespace {

// Holds the map by reference, so files added after build are still found; the map must outlive the
// reader.
ByteReader readerOf(const std::map<std::string, std::string, std::less<>>& files) {
  return [&files](std::string_view path) -> std::optional<std::string> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace

std::vector<float> decoded(const std::string& bytes) {
  auto decoder = VorbisDecoder::open(std::make_shared<const std::string>(bytes));
  if (!decoder) return {};
  return decodeAll(*decoder, kRate).samples;
}

std::vector<float> expectedMix(std::span<const Heard> voices, size_t from, size_t frames) {
  std::vector<float> out(2 * frames, 0.0f);
  for (const Heard& v : voices) {
    const size_t length = v.samples->size() / 2;
    for (size_t i = 0; i < frames; ++i) {
      const size_t t = from + i;
      // A voice stopped at 256 still sounds in frames 256 to 511, its gain falling from 1 to
      // 1/256, and is gone at 512. The length check also guards the modulo below.
      if (t < v.start || length == 0 || (t >= v.stop && t - v.stop >= kBuffer)) continue;
      size_t k = t - v.start;
      if (v.loop) k %= length;
      if (k >= length) continue;
      float gain = v.gain;
      if (t >= v.stop) gain *= 1 - static_cast<float>(t - v.stop) / kBuffer;
      out[2 * i] += (*v.samples)[2 * k] * gain;
      out[2 * i + 1] += (*v.samples)[2 * k + 1] * gain;
    }
  }
  return out;
}

::testing::AssertionResult samplesNear(std::span<const float> actual,
                                       std::span<const float> expected, float tolerance) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure()
           << "sizes differ: " << actual.size() << " vs " << expected.size();
  for (size_t i = 0; i < actual.size(); ++i) {
    // A NaN compares false here and so counts as a difference.
    if (std::fabs(actual[i] - expected[i]) <= tolerance) continue;
    return ::testing::AssertionFailure()
           << "sample " << i << " (frame " << i / 2 << "): " << actual[i] << " vs " << expected[i];
  }
  return ::testing::AssertionSuccess();
}

bool silent(std::span<const float> samples) {
  for (float s : samples)
    if (s != 0) return false;
  return true;
}

void MixerFixture::build(MixerConfig config) {
  config.sample_rate = kRate;
  config.feeder_thread = false;
  config.read_asset = readerOf(asset_files_);
  config.read_file = readerOf(data_files_);
  mixer_.reset();
  mixer_ = std::make_unique<Mixer>(std::move(config));
  rendered_ = 0;
}

SoundId MixerFixture::addSound(const std::string& bytes) {
  const auto id = static_cast<SoundId>(assets_.size());
  const std::string path = "sound/s" + std::to_string(id) + ".ogg";
  asset_files_[path] = bytes;
  // Deques don't move their elements when one is added at the end, so pointers from heard() stay
  // good as more sounds come in.
  assets_.push_back({"s" + std::to_string(id), path, 1.0});
  heard_.push_back(decoded(bytes));
  return id;
}

std::vector<float> MixerFixture::render(size_t frames, bool feed) {
  std::vector<float> out(2 * frames);
  for (size_t at = 0; at < frames; at += kBuffer) {
    // The last buffer may be short: 7300 frames are 28 full buffers and one of 132.
    const size_t n = std::min(kBuffer, frames - at);
    if (feed) mixer_->feedStreams();
    mixer_->render(out.data() + 2 * at, n);
  }
  rendered_ += frames;
  return out;
}

}  // namespace tt::audio::testing
