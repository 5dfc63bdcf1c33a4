#include "platform/audio/audio_output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace tt::audio {

namespace {

std::atomic<bool> g_said_no_device{false};

void sayNoDevice(const char* reason) {
  if (g_said_no_device.exchange(true)) return;
  std::fprintf(stderr, "audio: no audio device (%s); the game runs without sound\n", reason);
}

}  // namespace

AudioOutput::AudioOutput(Mixer& mixer, AudioOutputConfig config) : mixer_(mixer), config_(config) {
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
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  sayNoDevice(SDL_GetError());
  null_thread_ = std::thread([this] { runNull(); });
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  quit_ = true;
  if (null_thread_.joinable()) null_thread_.join();
  if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::setPaused(bool paused) {
  paused_ = paused;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SDLCALL AudioOutput::pull(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<AudioOutput*>(self);
  const size_t frames = static_cast<size_t>(std::max(bytes, 0)) / (2 * sizeof(float));
  float* samples = static_cast<float*>(static_cast<void*>(stream));  // float32, as opened
  out.mixer_.render(samples, frames);
}

void AudioOutput::runNull() {
  const auto frames = static_cast<size_t>(config_.buffer_frames);
  std::vector<float> buffer(2 * frames);
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(static_cast<double>(frames) / mixer_.sampleRate()));
  auto next = std::chrono::steady_clock::now();
  while (!quit_) {
    if (!paused_) mixer_.render(buffer.data(), frames);
    next += period;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace tt::audio
