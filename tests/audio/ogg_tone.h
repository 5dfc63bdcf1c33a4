// Test sounds made in memory: sine tones encoded as OGG Vorbis.
#pragma once

#include <string>
#include <vector>

namespace tt::audio::testing {

// Interleaved frames of `channels` channels.
std::vector<float> sine(double hz, double seconds, int rate, int channels, float amplitude);
std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate);

struct Tone {
  double hz = 440;
  double seconds = 0.5;
  int rate = 48000;
  int channels = 2;
  float amplitude = 0.3f;
};
std::string oggTone(const Tone& tone);

}  // namespace tt::audio::testing
