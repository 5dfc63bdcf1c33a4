// Offline render of a recorded melody to an OGG Vorbis file, through our
// own mixer (the voices, limiter and sounds the game plays live).
//
// The work is cut into steps so a caller on the game thread can do one step
// per frame: loading one sound, mixing kMixSliceFrames, or encoding
// kEncodeSliceFrames. The mix is measured as it goes (BS.1770 integrated
// loudness, an estimate of the true peak), then brought to the loudness the
// game's sounds share (kTargetLufs, never above kPeakCeilingDb), faded out
// over its last kFadeSeconds and encoded mono at 48 kHz: the instruments
// are mono and the mixer does not pan them, so both sides are the same.
#pragma once

#include "platform/audio/loudness.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ogg_encoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tt::audio {

struct MelodyNote {
  int64_t frame = 0;  // sample frame at kRate where the note starts
  int sound = 0;      // index into MelodyScore::sounds
};

struct MelodyScore {
  std::vector<SoundAsset> sounds;  // one per key; an entry may be unplayable
  std::vector<MelodyNote> notes;   // in playing order (frames never decrease)
  std::string title;               // the file's TITLE comment
};

class MelodyRender {
 public:
  static constexpr int kRate = 48000;
  static constexpr int64_t kMixSliceFrames = kRate;
  static constexpr int64_t kEncodeSliceFrames = kRate;
  // How long the last notes ring after they are struck, at most.
  static constexpr double kMaxTailSeconds = 4.0;
  static constexpr double kFadeSeconds = 0.3;
  static constexpr double kTargetLufs = -18.0;
  static constexpr double kPeakCeilingDb = -1.0;

  MelodyRender(MelodyScore score, ByteReader read_asset);

  // One slice of work; true once the file is made (or the render failed).
  bool step();
  bool done() const { return phase_ == Phase::kDone; }
  // No note could be played (every sound missing), or nothing was heard.
  bool failed() const { return failed_; }
  // Share of the work done, 0 to 1.
  double progress() const;
  // The file, once done and not failed.
  const std::string& ogg() const { return ogg_; }
  // The gain the levelling applied, in dB (for tests and the debug line).
  double gainDb() const { return gain_db_; }
  double lengthSeconds() const { return static_cast<double>(length_) / kRate; }

 private:
  enum class Phase { kLoad, kMix, kEncode, kDone };

  void load();
  void mix();
  void level();
  void encode();

  MelodyScore score_;
  Mixer mixer_;
  Phase phase_ = Phase::kLoad;
  size_t loaded_ = 0;
  size_t next_note_ = 0;
  int64_t length_ = 0;  // frames of the whole file, known once loaded
  int64_t mixed_ = 0;
  int64_t encoded_ = 0;
  std::vector<float> mono_;   // the mix, one channel
  std::vector<float> slice_;  // stereo scratch of one mix call
  LoudnessMeter meter_{kRate};
  TruePeakMeter peak_;
  float gain_ = 1;
  double gain_db_ = 0;
  std::unique_ptr<OggEncoder> encoder_;
  std::string ogg_;
  bool failed_ = false;
};

}  // namespace tt::audio
