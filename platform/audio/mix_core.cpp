/*
 * Turns queued commands and voice slots into one limited stereo buffer. Each render() first drains
 * the queue through apply(), which edits the slots and the pause flag, then adds the live voices
 * with their gain ramps and ends with the limiter and the soft clip. The slots belong to the audio
 * thread; the game thread learns of them only through the atomic word that publish() writes per
 * slot and through applied_.
 */
#include "platform/audio/mix_core.h"

#include "platform/audio/limiter.h"
#include "platform/audio/stream_voice.h"

#include <algorithm>

namespace tt::audio {

namespace {

// out += src * (gain + step * frame), both interleaved stereo.
void addScaled(float* out, const float* src, size_t frames, float gain, float step) {
  if (step == 0) {
    for (size_t i = 0; i < 2 * frames; ++i) out[i] += src[i] * gain;
    return;
  }
  for (size_t i = 0; i < frames; ++i) {
    const float g = gain + step * static_cast<float>(i);
    out[2 * i] += src[2 * i] * g;
    out[2 * i + 1] += src[2 * i + 1] * g;
  }
}

}  // namespace

MixCore::MixCore(int voices, int rate)
    : queue_(kQueueCapacity),
      slots_(static_cast<size_t>(std::max(voices, 1))),
      reports_(std::make_unique<std::atomic<uint64_t>[]>(slots_.size())),
      limiter_(rate) {}

// Voice and position share one atomic word, so a reader can't pair one voice's id with another's
// position.
VoiceReport MixCore::report(int slot) const {
  const uint64_t r = reports_[static_cast<size_t>(slot)].load(std::memory_order_acquire);
  return {static_cast<VoiceId>(r >> 32), static_cast<int64_t>(r & 0xffffffffu)};
}

void MixCore::publish(size_t slot) {
  const Slot& s = slots_[slot];
  // Held to 32 bits: a larger position would spill into the voice's half of the word.
  const int64_t pos = std::clamp<int64_t>(s.pos, 0, std::min<int64_t>(s.frames, 0xffffffff));
  reports_[slot].store(uint64_t{s.voice} << 32 | static_cast<uint64_t>(pos),
                       std::memory_order_release);
}

void MixCore::stop(size_t slot) {
  Slot& s = slots_[slot];
  // While paused, render() mixes no voice and a fade would not run, so the slot ends now.
  if (!s.sounded || paused_) return end(slot);  // nothing heard yet, or silent anyway
  s.stopping = true;
  s.target_gain = 0;
}

void MixCore::end(size_t slot) {
  slots_[slot] = Slot{};
  publish(slot);
}

void MixCore::apply(const Command& c) {
  const size_t slot = c.slot;
  const bool in_range = slot < slots_.size();
  switch (c.kind) {
    case Command::Kind::kStart:
      if (!in_range) return;
      // True when both sources or neither is set. Ending the slot publishes kNoVoice, so the
      // refused start doesn't look like a playing voice.
      if (c.frames <= 0 || (c.samples == nullptr) == (c.stream == nullptr)) return end(slot);
      slots_[slot] = {c.voice, c.samples, c.stream, c.frames,
                      0,       c.loop,    c.gain,   c.gain};  // cuts a fading voice
      publish(slot);
      return;
    case Command::Kind::kStop:
      // The voice check drops a stop that arrives after its slot has ended or gone to another
      // voice.
      if (in_range && slots_[slot].voice == c.voice && !slots_[slot].stopping) stop(slot);
      return;
    case Command::Kind::kGain:
      if (in_range && slots_[slot].voice == c.voice && !slots_[slot].stopping)
        slots_[slot].target_gain = c.gain;
      return;
    case Command::Kind::kStopAll:
      for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].voice != kNoVoice && !slots_[i].stopping) stop(i);
      return;
    case Command::Kind::kPause:
      paused_ = true;
      return;
    case Command::Kind::kResume:
      paused_ = false;
      return;
  }
}

bool MixCore::mixDecoded(Slot& s, float* out, size_t frames, float gain, float step) {
  size_t done = 0;
  while (done < frames) {
    // A 100-frame loop at frame 90, asked for 64 frames, takes 10, wraps to 0 and takes 54. The
    // second part starts at gain + 10 * step, so the ramp has no jump.
    const size_t take = std::min(frames - done, static_cast<size_t>(s.frames - s.pos));
    addScaled(out + 2 * done, s.samples + 2 * s.pos, take, gain + step * static_cast<float>(done),
              step);
    done += take;
    s.pos += static_cast<int64_t>(take);
    if (s.pos < s.frames) continue;
    if (!s.loop) return false;
    s.pos = 0;
  }
  return true;
}

bool MixCore::mixStream(Slot& s, float* out, size_t frames, float gain, float step) {
  SpscRing<float>& ring = s.stream->ring();
  size_t done = 0;
  ring.consume(2 * frames, [&](const float* values, size_t n) {
    addScaled(out + 2 * done, values, n / 2, gain + step * static_cast<float>(done), step);
    done += n / 2;
  });
  s.pos += static_cast<int64_t>(done);
  if (s.loop && s.frames > 0) s.pos %= s.frames;
  // An empty ring before the end is a late feeder: silence, and the voice
  // goes on where it stopped.
  return done == frames || !s.stream->ended() || ring.available() > 0;
}

void MixCore::render(float* out, size_t frames) {
  uint64_t last = 0;
  Command c;
  while (queue_.pop(c)) {
    apply(c);
    last = c.seq;
  }
  std::fill_n(out, 2 * frames, 0.0f);
  if (!paused_ && frames > 0) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.voice == kNoVoice) continue;
      // From gain 1 to 0 over 256 frames the step is -1/256: the last frame still gets 1/256, and
      // the target itself is reached with the next buffer.
      const float step = (s.target_gain - s.gain) / static_cast<float>(frames);
      const bool alive = s.stream ? mixStream(s, out, frames, s.gain, step)
                                  : mixDecoded(s, out, frames, s.gain, step);
      s.gain = s.target_gain;
      s.sounded = true;
      if (alive && !s.stopping) {
        publish(i);
      } else {
        end(i);
      }
    }
    limiter_.process(out, frames);
    softClip(out, 2 * frames);
  }
  // Stored after the mixing, which may still read the data of a voice these commands stopped, and
  // after the reports, so a thread that sees this seq also sees the reports that go with it.
  if (last != 0) applied_.store(last, std::memory_order_release);
}

}  // namespace tt::audio
