/*
 * Turns timed notes into a compressed file in slices, one per step() call, with the phase
 * functions themselves choosing the next phase. Loading fixes the length and sizes one mono
 * buffer, mixing fills it front to back while metering it, and the last mix slice derives a single
 * gain. Encoding scales that buffer in place and appends the result to ogg_. A failure sets
 * failed_ and goes straight to kDone, so callers step until true, then check failed().
 */
#include "platform/audio/melody_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt::audio {

namespace {

MixerConfig offlineMixer(ByteReader read_asset) {
  MixerConfig c;
  c.sample_rate = MelodyRender::kRate;
  c.feeder_thread = false;  // fed between renders: exact, and no thread
  c.read_asset = std::move(read_asset);
  return c;
}

// Progress shares of the three phases (loading is quick).
constexpr double kLoadShare = 0.05, kMixShare = 0.35, kEncodeShare = 0.60;

}  // namespace

// An empty score is done before the first step, so load() can index the first sound and take
// notes.back(), and progress() never divides by zero sounds.
MelodyRender::MelodyRender(MelodyScore score, ByteReader read_asset)
    : score_(std::move(score)), mixer_(offlineMixer(std::move(read_asset))) {
  if (score_.notes.empty() || score_.sounds.empty()) {
    failed_ = true;
    phase_ = Phase::kDone;
  }
}

double MelodyRender::progress() const {
  switch (phase_) {
    case Phase::kLoad:
      return kLoadShare * static_cast<double>(loaded_) / static_cast<double>(score_.sounds.size());
    case Phase::kMix:
      return kLoadShare + kMixShare * static_cast<double>(mixed_) / static_cast<double>(length_);
    case Phase::kEncode:
      return kLoadShare + kMixShare +
             kEncodeShare * static_cast<double>(encoded_) / static_cast<double>(length_);
    case Phase::kDone:
      return 1;
  }
  return 1;
}

bool MelodyRender::step() {
  switch (phase_) {
    case Phase::kLoad:
      load();
      break;
    case Phase::kMix:
      mix();
      break;
    case Phase::kEncode:
      encode();
      break;
    case Phase::kDone:
      break;
  }
  return done();
}

// One sound a step: decoding a long note takes a few milliseconds.
void MelodyRender::load() {
  const SoundId id = static_cast<SoundId>(loaded_);
  mixer_.preload(id, score_.sounds[loaded_]);
  ++loaded_;
  if (loaded_ < score_.sounds.size()) return;

  // The file lasts until the last note has rung out, or kMaxTailSeconds
  // after it is struck.
  int64_t end = 0;
  const int64_t last = score_.notes.back().frame;
  for (const MelodyNote& n : score_.notes) {
    if (n.sound < 0 || static_cast<size_t>(n.sound) >= score_.sounds.size()) continue;
    const double seconds = mixer_.soundLength(n.sound, score_.sounds[static_cast<size_t>(n.sound)]);
    end = std::max(end, n.frame + static_cast<int64_t>(std::ceil(seconds * kRate)));
  }
  // With the last note at frame 480000 and a 6 s sound, end is 768000 but the cap is 480000 +
  // 192000 = 672000, so the file runs 14 s.
  length_ = std::min(end, last + static_cast<int64_t>(kMaxTailSeconds * kRate));
  if (length_ <= last) {  // nothing plays
    failed_ = true;
    phase_ = Phase::kDone;
    return;
  }
  mono_.assign(static_cast<size_t>(length_), 0.0f);
  phase_ = Phase::kMix;
}

void MelodyRender::mix() {
  const int64_t target = std::min(mixed_ + kMixSliceFrames, length_);
  const size_t first = static_cast<size_t>(mixed_);
  while (mixed_ < target) {
    // A note starts on the first sample of a render call: exactly at its
    // frame.
    while (next_note_ < score_.notes.size() && score_.notes[next_note_].frame <= mixed_) {
      const MelodyNote& n = score_.notes[next_note_++];
      if (n.sound >= 0 && static_cast<size_t>(n.sound) < score_.sounds.size())
        mixer_.play(n.sound, score_.sounds[static_cast<size_t>(n.sound)], 0, false);
    }
    int64_t until = target;
    // Stops the render at the next note, so that note opens the following call: from 0 with one
    // note at 12000, a 48000-frame slice renders 12000, then 36000. The bound of mixed_ + 1 keeps
    // each pass moving forward.
    if (next_note_ < score_.notes.size())
      until = std::min(until, std::max(score_.notes[next_note_].frame, mixed_ + 1));
    const size_t frames = static_cast<size_t>(until - mixed_);
    slice_.resize(2 * frames);
    // No thread decodes streamed sounds here, so their samples must be fed before each render.
    mixer_.feedStreams();
    mixer_.render(slice_.data(), frames);
    float* out = mono_.data() + mixed_;
    for (size_t i = 0; i < frames; ++i) out[i] = slice_[2 * i];
    mixed_ = until;
  }
  const size_t count = static_cast<size_t>(target) - first;
  // Metered before gain and fade, since level() works out the gain from these readings.
  meter_.add(mono_.data() + first, count);
  peak_.add(mono_.data() + first, count);
  if (mixed_ == length_) level();
}

void MelodyRender::level() {
  const double lufs = meter_.integrated();
  if (!std::isfinite(lufs)) {
    failed_ = true;
    phase_ = Phase::kDone;
    return;
  }
  gain_db_ = kTargetLufs - lufs;
  if (peak_.peak() > 0) {
    const double peak_db = 20 * std::log10(peak_.peak());
    // A mix at -24 LUFS asks for +6 dB, but a peak of -3 dB leaves room for only 2 dB, so the
    // smaller wins and gain_ is about 1.26.
    gain_db_ = std::min(gain_db_, kPeakCeilingDb - peak_db);
  }
  gain_ = static_cast<float>(std::pow(10.0, gain_db_ / 20));
  encoder_ = OggEncoder::open(kRate, 1, score_.title);
  if (!encoder_) {
    failed_ = true;
    phase_ = Phase::kDone;
    return;
  }
  phase_ = Phase::kEncode;
}

void MelodyRender::encode() {
  const int64_t target = std::min(encoded_ + kEncodeSliceFrames, length_);
  const int64_t fade = std::min<int64_t>(static_cast<int64_t>(kFadeSeconds * kRate), length_);
  float* at = mono_.data() + encoded_;
  for (int64_t i = encoded_; i < target; ++i, ++at) {
    float g = gain_;
    // Zero on the last sample, where the fade factor is 0; with the full 14400-frame fade, 7200
    // frames earlier it is 0.5.
    const int64_t left = length_ - 1 - i;
    if (left < fade) {
      // A raised cosine down to silence on the last sample.
      const double t = static_cast<double>(left) / static_cast<double>(fade);
      g *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    }
    *at *= g;
  }
  // Only the slice just scaled is passed on; moving encoded_ forward afterwards keeps a sample
  // from being scaled twice.
  encoder_->write(mono_.data() + encoded_, static_cast<size_t>(target - encoded_), ogg_);
  encoded_ = target;
  if (encoded_ < length_) return;
  encoder_->finish(ogg_);
  encoder_.reset();
  mono_ = {};
  slice_ = {};
  phase_ = Phase::kDone;
}

}  // namespace tt::audio
