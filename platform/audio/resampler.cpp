#include "platform/audio/resampler.h"

#include <soxr.h>

#include <algorithm>
#include <limits>

namespace tt::audio {

namespace {
constexpr unsigned kChannels = 2;
// Output room beyond the rate ratio's share of a push: the filter may hand
// out frames it held back from the push before.
constexpr size_t kSlackFrames = 256;
}  // namespace

void Resampler::Free::operator()(soxr* s) const {
  soxr_delete(s);
}

Resampler::Resampler(int from_rate, int to_rate) : from_(from_rate), to_(to_rate) {
  if (from_ == to_ || from_ <= 0 || to_ <= 0) return;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);  // no threads of its own
  soxr_error_t error = nullptr;
  soxr_.reset(soxr_create(from_, to_, kChannels, &error, nullptr, &quality, &runtime));
  if (error) soxr_.reset();
}

void Resampler::reset() {
  if (soxr_) soxr_clear(soxr_.get());
  seen_ = 0;
  emitted_ = 0;
}

int64_t Resampler::outputFrames(int64_t frames, int from_rate, int to_rate) {
  if (frames <= 0 || from_rate <= 0 || to_rate <= 0) return 0;
  if (from_rate == to_rate) return frames;
  // Whole seconds and the rest apart: a file's header may claim any length.
  const int64_t seconds = frames / from_rate, rest = frames % from_rate;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (seconds >= kMax / to_rate - 1) return kMax;
  return seconds * to_rate + (rest * to_rate + from_rate / 2) / from_rate;
}

void Resampler::process(const float* frames, size_t n, std::vector<float>& out) {
  const int64_t total = outputFrames(seen_, from_, to_);
  while (true) {
    const size_t room = n * static_cast<size_t>(to_) / static_cast<size_t>(from_) + kSlackFrames;
    const size_t at = out.size();
    out.resize(at + kChannels * room);
    size_t used = 0, made = 0;
    const soxr_error_t error =
        soxr_process(soxr_.get(), frames, n, &used, out.data() + at, room, &made);
    // Never past the source's length at the new rate: the filter's last
    // block may round up.
    made =
        static_cast<size_t>(std::clamp<int64_t>(total - emitted_, 0, static_cast<int64_t>(made)));
    out.resize(at + kChannels * made);
    emitted_ += static_cast<int64_t>(made);
    if (error || (used == 0 && made == 0 && n > 0)) return;  // stuck: give up, never spin
    if (frames) {
      frames += kChannels * used;
      n -= used;
    }
    // Done when it took all the input and had no more to give.
    if (n == 0 && made < room) return;
  }
}

void Resampler::push(const float* frames, size_t n, std::vector<float>& out) {
  if (n == 0) return;
  seen_ += static_cast<int64_t>(n);
  if (from_ == to_) {
    out.insert(out.end(), frames, frames + kChannels * n);
    emitted_ = seen_;
  } else if (soxr_) {
    process(frames, n, out);
  }
}

void Resampler::finish(std::vector<float>& out) {
  if (soxr_) process(nullptr, 0, out);
  // Pads to the promised length should the filter fall short (or be missing).
  const int64_t total = outputFrames(seen_, from_, to_);
  if (emitted_ < total) {
    out.resize(out.size() + kChannels * static_cast<size_t>(total - emitted_), 0.0f);
    emitted_ = total;
  }
}

}  // namespace tt::audio
