/*
 * Models sound playback by counting frames and writes starts, stops and gain changes to the trace.
 * A voice stores its start frame, and its position and end are worked out from that when asked. A
 * voice that runs out therefore stays listed until a later call removes it, which is why queries
 * go through sounding(). Streams are assets with ids of their own that play through the same
 * voices.
 */
#include "platform/common/recording_mixer.h"

#include <algorithm>
#include <cmath>

namespace tt::platform {

namespace {
constexpr double kFps = 30.0;
}

double RecordingMixer::played(const Voice& v) const {
  // During a pause time stands at the pause's first frame. A voice started at frame 100 has played
  // (145 - 100) / 30 = 1.5 seconds at frame 145.
  const uint64_t now = paused_ ? pause_started_ : frame_;
  return now > v.start_frame ? static_cast<double>(now - v.start_frame) / kFps : 0.0;
}

bool RecordingMixer::sounding(const Voice& v) const {
  return v.id != kNoVoice && (v.loop || played(v) < v.asset->length_seconds);
}

VoiceId RecordingMixer::play(SoundId id, const SoundAsset& sound, int priority, bool loop) {
  // Voices that ran out are dropped before counting, or they would take slots from new sounds.
  std::erase_if(voices_, [this](const Voice& v) { return !sounding(v); });
  if (voices_.size() >= kVoices) {
    // All voices busy: the lowest priority below the new one gives way.
    auto lowest =
        std::min_element(voices_.begin(), voices_.end(),
                         [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
    // Among equal lowest priorities min_element finds the first, which is the oldest voice, since
    // voices are appended in order.
    if (lowest->priority > priority) return kNoVoice;
    voices_.erase(lowest);
  }
  Voice v;
  v.id = next_id_++;
  v.sound = id;
  v.asset = &sound;
  v.priority = priority;
  v.loop = loop;
  // A voice started during a pause stays at position 0 until resumeAll shifts it with the others.
  v.start_frame = paused_ ? pause_started_ : frame_;
  voices_.push_back(v);
  if (trace_.active())  // the line's JSON only for an open trace
    trace_.write(frame_, "sound_play", sound.name, {{"priority", priority}, {"loop", loop}});
  return v.id;
}

void RecordingMixer::stopVoice(VoiceId voice) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->id != voice) continue;
    // A voice that already ran out is removed without a trace line.
    if (sounding(*it)) trace_.write(frame_, "sound_stop", it->asset->name);
    voices_.erase(it);
    return;
  }
}

void RecordingMixer::stopSound(SoundId id) {
  bool any = false;
  const SoundAsset* asset = nullptr;
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.sound != id) return false;
    if (sounding(v)) {
      any = true;
      asset = v.asset;
    }
    return true;
  });
  // One line for the sound, however many of its voices were cut off.
  if (any) trace_.write(frame_, "sound_stop", asset->name);
}

void RecordingMixer::stopAll() {
  for (const Voice& v : voices_)
    if (sounding(v)) trace_.write(frame_, "sound_stop", v.asset->name);
  voices_.clear();
}

bool RecordingMixer::isSoundPlaying(SoundId id) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.sound == id && sounding(v); });
}

bool RecordingMixer::isVoicePlaying(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.id == voice && sounding(v); });
}

double RecordingMixer::voicePosition(VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id != voice || !sounding(v)) continue;
    const double t = played(v);
    const double len = v.asset->length_seconds;
    // Loops wrap by whole lengths: 5 seconds into a 2 second loop gives 5 - 2 * 2 = 1. The length
    // check avoids dividing by zero.
    return v.loop && len > 0 ? t - len * static_cast<double>(static_cast<uint64_t>(t / len)) : t;
  }
  return 0;
}

void RecordingMixer::resumeAll() {
  if (!paused_) return;
  // Moving the starts forward by the pause keeps positions unchanged. Start 70, paused at 100,
  // resumed at 160: the start becomes 130, still 30 frames played.
  const uint64_t paused_for = frame_ - pause_started_;
  for (Voice& v : voices_) v.start_frame += paused_for;
  paused_ = false;
}

void RecordingMixer::setVoiceGain(VoiceId voice, float gain) {
  // NaN would pass through clamp, and as it equals nothing, each call would count as a change.
  if (std::isnan(gain)) return;
  gain = std::clamp(gain, 0.0f, 4.0f);
  for (Voice& v : voices_) {
    if (v.id != voice || !sounding(v) || v.gain == gain) continue;
    v.gain = gain;
    if (trace_.active()) trace_.write(frame_, "sound_gain", v.asset->name, {{"gain", gain}});
  }
}

const SoundAsset* RecordingMixer::stream(SoundId id) const {
  if (!isStreamId(id)) return nullptr;
  const auto k = static_cast<size_t>(id - kFirstStream);
  if (k >= streams_.size() || stream_freed_[k]) return nullptr;
  return &streams_[k];
}

SoundId RecordingMixer::createStream(std::string_view path) {
  if (path.empty()) return kNone;
  // The id is the slot's index plus kFirstStream. Freeing only sets a flag, so later streams keep
  // their ids.
  const auto id = kFirstStream + static_cast<SoundId>(streams_.size());
  // The length is the fixed kStreamSeconds; the file at the path is not opened here.
  streams_.push_back({std::string(path), std::string(path), kStreamSeconds});
  stream_freed_.push_back(false);
  trace_.write(frame_, "sound_stream", path);
  return id;
}

void RecordingMixer::freeStream(SoundId id) {
  if (!stream(id)) return;
  stopSound(id);
  stream_freed_[static_cast<size_t>(id - kFirstStream)] = true;
}

VoiceId RecordingMixer::playStream(SoundId id, int priority, bool loop) {
  const SoundAsset* asset = stream(id);
  return asset ? play(id, *asset, priority, loop) : kNoVoice;
}

double RecordingMixer::streamLength(SoundId id) const {
  const SoundAsset* asset = stream(id);
  return asset ? asset->length_seconds : 0.0;
}

std::vector<RecordingMixer::Voice> RecordingMixer::playing() const {
  std::vector<Voice> out;
  for (const Voice& v : voices_)
    if (sounding(v)) out.push_back(v);
  return out;
}

}  // namespace tt::platform
