/*
 * Calls the mixer's render() from one of two places, chosen once in the constructor by whether an
 * SDL device opened. With a device, SDL calls pull() for each block it wants; without one, pump()
 * turns elapsed time into frames and renders them into null_buffer_, which is never played. After
 * construction device_ tells pump(), setPaused() and the destructor which case applies.
 */
#include "platform/audio/audio_output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace tt::audio {

namespace {

std::atomic<bool> g_said_no_device{false};

void sayNoDevice(const char* reason) {
  if (g_said_no_device.exchange(true)) return;
  std::fprintf(stderr, "audio: no audio device (%s); the game runs without sound\n", reason);
}

}  // namespace

AudioOutput::AudioOutput(Mixer& mixer, AudioOutputConfig config) : mixer_(mixer), config_(config) {
  // The lower bound keeps null_buffer_ non-empty, so the loop in pump() advances; the upper one
  // keeps the cast to Uint16 lossless.
  config_.buffer_frames = std::clamp(config_.buffer_frames, 16, 4096);
  sdl_audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (sdl_audio_) {
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(config_.buffer_frames);
    want.callback = &AudioOutput::pull;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  }
  if (device_ != 0) {
    // SDL opens a device paused, so no callback comes until this call.
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  sayNoDevice(SDL_GetError());
  null_buffer_.resize(2 * static_cast<size_t>(config_.buffer_frames));
  pumped_ = Clock::now();
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::setPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  // The time in the background is not owed to the mixer.
  if (paused_ && !paused) pumped_ = Clock::now();
  paused_ = paused;
}

void SDLCALL AudioOutput::pull(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<AudioOutput*>(self);
  const size_t frames = static_cast<size_t>(std::max(bytes, 0)) / (2 * sizeof(float));
  float* samples = static_cast<float*>(static_cast<void*>(stream));  // float32, as opened
  out.mixer_.render(samples, frames);
}

void AudioOutput::pump(Clock::time_point now) {
  if (device_ != 0 || paused_ || now <= pumped_) return;
  // Time beyond kMaxCatchUp is dropped, as pumped_ still moves to now.
  const Clock::duration gone = std::min(now - pumped_, kMaxCatchUp);
  pumped_ = now;
  // At 44100 Hz a 16 ms gap owes 705.6 frames: with 256-frame blocks, 256, 256 and 193 are
  // rendered and 0.6 waits for the next pump.
  owed_frames_ += std::chrono::duration<double>(gone).count() * mixer_.sampleRate();
  const size_t block = null_buffer_.size() / 2;
  while (owed_frames_ >= 1) {
    const size_t frames = std::min(block, static_cast<size_t>(owed_frames_));
    mixer_.render(null_buffer_.data(), frames);
    owed_frames_ -= static_cast<double>(frames);
  }
}

}  // namespace tt::audio
