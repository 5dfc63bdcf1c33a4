// Plays the mixer on the audio device (SDL, float32 stereo at the mixer's
// rate), or, when no device opens, on a null output that pulls the mixer at
// the same pace, so voices still end on time; the game keeps running and
// says so once on stderr.
//
// Destroy the output before its mixer.
#pragma once

#include "platform/audio/mixer.h"

#include <SDL.h>

#include <atomic>
#include <thread>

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

 private:
  static void SDLCALL pull(void* self, Uint8* stream, int bytes);
  void runNull();

  Mixer& mixer_;
  AudioOutputConfig config_;
  bool sdl_audio_ = false;  // this output initialised SDL's audio part
  SDL_AudioDeviceID device_ = 0;
  std::atomic<bool> quit_{false};
  std::atomic<bool> paused_{false};
  std::thread null_thread_;
};

}  // namespace tt::audio
