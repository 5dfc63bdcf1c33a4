/*
 * Keeps the game thread's side of the voices: which sound holds which slot, and which memory the
 * audio thread may still read. Calls such as start() and stopVoice() change slots_ here and send a
 * numbered command to core_; progress comes back as applied() and the slot reports, which
 * sounding() combines. Data that is let go waits in retired_ under a command number until
 * collect() finds that number applied. slots_, overflow_ and retired_ have no lock, so these calls
 * must come from one thread.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace tt::audio {

namespace {

constexpr size_t kPrefillFrames = 4096;  // 85 ms at 48 kHz: time for the feeder to wake
constexpr float kMaxGain = 4;
constexpr int kMaxVoices = 256;

MixerConfig sanitized(MixerConfig c) {
  if (c.sample_rate < 8000 || c.sample_rate > 192000) c.sample_rate = 48000;
  c.voices = std::clamp(c.voices, 1, kMaxVoices);
  // Written as a negation so that NaN, for which >= is false, also gets the default.
  if (!(c.stream_above_seconds >= 0)) c.stream_above_seconds = 10.0;
  return c;
}

}  // namespace

Mixer::Mixer(MixerConfig config)
    : config_(sanitized(std::move(config))),
      library_(config_.read_asset, config_.read_file, config_.sample_rate,
               config_.stream_above_seconds),
      core_(config_.voices, config_.sample_rate),
      feeder_(config_.feeder_thread),
      slots_(static_cast<size_t>(config_.voices)) {}

Mixer::~Mixer() = default;

uint64_t Mixer::send(Command c) {
  c.seq = ++seq_;
  flushOverflow();
  // Once a command waits, later ones line up behind it. If 8 went ahead of a waiting 7, applied()
  // would reach 8 too early and collect() would free data still in use.
  if (!overflow_.empty() || !core_.send(c)) overflow_.push_back(c);
  return c.seq;
}

void Mixer::flushOverflow() {
  while (overflow_sent_ < overflow_.size() && core_.send(overflow_[overflow_sent_]))
    ++overflow_sent_;
  if (overflow_sent_ < overflow_.size()) return;
  overflow_.clear();
  overflow_sent_ = 0;
}

void Mixer::collect() {
  flushOverflow();
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].stream && !sounding(static_cast<int>(i)))
      release(static_cast<int>(i), slots_[i].start_seq);
  const uint64_t applied = core_.applied();
  std::erase_if(retired_, [applied](const Retired& r) { return r.seq <= applied; });
}

bool Mixer::sounding(int slot) const {
  const Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.voice == kNoVoice) return false;
  // Until the start is applied, the report describes the slot's previous state, so a voice already
  // sent counts as sounding.
  return core_.applied() < s.start_seq || core_.report(slot).voice == s.voice;
}

int Mixer::slotOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].voice == voice) return sounding(static_cast<int>(i)) ? static_cast<int>(i) : -1;
  return -1;
}

// Takes the first free slot, else the lowest priority and, among equals, the oldest. With
// priorities 3, 1, 1 and orders 5, 7, 6 it picks the third slot for a priority of 1 or more;
// priority 0 gets -1.
int Mixer::pickSlot(int priority) const {
  int lowest = -1;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const int slot = static_cast<int>(i);
    if (!sounding(slot)) return slot;
    const Slot& s = slots_[i];
    if (lowest >= 0) {
      const Slot& l = slots_[static_cast<size_t>(lowest)];
      if (s.priority > l.priority || (s.priority == l.priority && s.order > l.order)) continue;
    }
    lowest = slot;
  }
  return slots_[static_cast<size_t>(lowest)].priority <= priority ? lowest : -1;
}

void Mixer::release(int slot, uint64_t seq) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.stream) {
    // The audio thread may use its raw pointer to the stream until it has applied seq, so the
    // stream is retired, not dropped.
    feeder_.remove(s.stream.get());
    retired_.push_back({seq, std::move(s.stream)});
  }
  s = Slot{};
}

VoiceId Mixer::start(SoundId id, const SoundData& sound, int priority, bool loop) {
  collect();
  if (!sound.playable()) return kNoVoice;
  const int slot = pickSlot(priority);
  if (slot < 0) return kNoVoice;
  std::shared_ptr<StreamVoice> stream;
  if (sound.streamed) {
    stream = StreamVoice::open(sound.streamed, config_.sample_rate, loop);
    if (!stream) return kNoVoice;
    // Filled before the command goes out, so the first buffer finds data, and before
    // feeder_.add(), so the feeder isn't filling it at the same time.
    stream->fill(kPrefillFrames);
  }
  Command c;
  c.kind = Command::Kind::kStart;
  c.slot = static_cast<uint16_t>(slot);
  c.voice = next_voice_++;
  c.samples = sound.pcm ? sound.pcm->samples.data() : nullptr;
  c.stream = stream.get();
  c.frames = sound.frames;
  c.loop = loop;
  const uint64_t seq = send(c);
  // Applying the new start overwrites the audio thread's slot, so its seq also marks when the old
  // stream is out of use.
  release(slot, seq);  // the voice this one replaces, if any
  slots_[static_cast<size_t>(slot)] = {c.voice, id, priority, seq, ++order_, stream};
  if (stream) feeder_.add(std::move(stream));
  return c.voice;
}

VoiceId Mixer::play(SoundId id, const SoundAsset& sound, int priority, bool loop) {
  if (isStreamId(id)) return playStream(id, priority, loop);
  return start(id, library_.bank(id, sound), priority, loop);
}

VoiceId Mixer::playStream(SoundId stream, int priority, bool loop) {
  if (!isStreamId(stream)) return kNoVoice;
  return start(stream, library_.find(stream), priority, loop);
}

void Mixer::stopVoice(VoiceId voice) {
  if (voice == kNoVoice) return;
  // Searches slots_ directly, as slotOf() would miss a voice that has ended but whose slot is not
  // yet released.
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].voice != voice) continue;
    Command c;
    c.kind = Command::Kind::kStop;
    c.slot = static_cast<uint16_t>(i);
    c.voice = voice;
    release(static_cast<int>(i), send(c));
    return;
  }
}

void Mixer::stopSound(SoundId id) {
  // stopVoice() clears the slot s refers to, but it takes the id by value and leaves the size of
  // slots_ alone, so the loop stays valid.
  for (const Slot& s : slots_)
    if (s.voice != kNoVoice && s.sound == id) stopVoice(s.voice);
}

void Mixer::stopAll() {
  Command c;
  c.kind = Command::Kind::kStopAll;
  const uint64_t seq = send(c);
  for (size_t i = 0; i < slots_.size(); ++i) release(static_cast<int>(i), seq);
}

bool Mixer::isSoundPlaying(SoundId id) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].sound == id && sounding(static_cast<int>(i))) return true;
  return false;
}

bool Mixer::isVoicePlaying(VoiceId voice) const {
  return slotOf(voice) >= 0;
}

double Mixer::voicePosition(VoiceId voice) const {
  const int slot = slotOf(voice);
  // Before the start is applied the report may belong to another voice, so the position is 0.
  // Afterwards 24000 frames at 48 kHz give 0.5 s.
  if (slot < 0 || core_.applied() < slots_[static_cast<size_t>(slot)].start_seq) return 0;
  return static_cast<double>(core_.report(slot).position) / config_.sample_rate;
}

void Mixer::pauseAll() {
  Command c;
  c.kind = Command::Kind::kPause;
  send(c);
}

void Mixer::resumeAll() {
  Command c;
  c.kind = Command::Kind::kResume;
  send(c);
}

void Mixer::setVoiceGain(VoiceId voice, float gain) {
  // std::clamp would let NaN through into the voice's gain.
  if (std::isnan(gain)) return;
  const int slot = slotOf(voice);
  if (slot < 0) return;
  Command c;
  c.kind = Command::Kind::kGain;
  c.slot = static_cast<uint16_t>(slot);
  c.voice = voice;
  c.gain = std::clamp(gain, 0.0f, kMaxGain);
  send(c);
}

double Mixer::soundLength(SoundId id, const SoundAsset& sound) {
  if (isStreamId(id)) return streamLength(id);
  return static_cast<double>(library_.bank(id, sound).frames) / config_.sample_rate;
}

SoundId Mixer::createStream(std::string_view path) {
  collect();
  return library_.createStream(path);
}

SoundId Mixer::createIncludedStream(std::string_view path) {
  collect();
  return library_.createIncludedStream(path);
}

void Mixer::freeStream(SoundId stream) {
  if (!isStreamId(stream)) return;
  stopSound(stream);
  SoundData data = library_.freeStream(stream);
  // seq_ is the newest number sent, so it covers the stops that stopSound() has just sent.
  if (data.pcm) retired_.push_back({seq_, std::move(data.pcm)});
}

double Mixer::streamLength(SoundId stream) const {
  if (!isStreamId(stream)) return 0;
  return static_cast<double>(library_.find(stream).frames) / config_.sample_rate;
}

}  // namespace tt::audio
