// Plays the mixer on the audio device (SDL, float32 stereo at the mixer's
// rate), or, when no device opens, on a null output that the game thread
// pumps once a frame: it pulls the mixer for the time gone since the last
// pump, so voices still end on time, with no thread of its own. The game
// keeps running and says so once on stderr.
//
// Destroy the output before its mixer.
#pragma once

#include "platform/audio/mixer.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace tt::audio {

struct AudioOutputConfig {
  int buffer_frames = 256;  // asked of the device: 5.3 ms at 48 kHz
};

class AudioOutput {
 public:
  explicit AudioOutput(Mixer& mixer, AudioOutputConfig config = {});
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool hasDevice() const { return device_ != 0; }
  // Stops pulling the mixer (the app went to the background); voices keep
  // their places.
  void setPaused(bool paused);
  // Without a device: renders the mixer for the time from the last pump (or
  // the start, or the resume) to `now`, at most kMaxCatchUp of it. Does
  // nothing with a device.
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kMaxCatchUp = std::chrono::seconds(1);
  void pump(Clock::time_point now);
  void pump() { pump(Clock::now()); }

 private:
  static void SDLCALL pull(void* self, Uint8* stream, int bytes);

  Mixer& mixer_;
  AudioOutputConfig config_;
  bool sdl_audio_ = false;  // this output initialised SDL's audio part
  SDL_AudioDeviceID device_ = 0;
  bool paused_ = false;
  Clock::time_point pumped_{};      // the null output's time rendered up to
  double owed_frames_ = 0;          // fraction of a sample frame carried over
  std::vector<float> null_buffer_;  // the null output's block, made once
};

}  // namespace tt::audio
