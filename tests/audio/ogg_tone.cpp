/*
 * Synthesizes cosine tones and encodes them as OGG Vorbis bytes held in a string. oggTone chains
 * the two steps, giving the same channel count and rate to both, so the encoded stream matches the
 * samples it was made from.
 */
#include "tests/audio/ogg_tone.h"

#include "platform/audio/ogg_encoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt::audio::testing {

std::vector<float> sine(double hz, double seconds, int rate, int channels, float amplitude) {
  // The cast drops a fractional frame: 0.5 s at 48000 Hz gives 24000 frames, which is 48000 floats
  // in stereo.
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    // Starts at a peak, so the first samples are loud.
    const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
    const auto v = static_cast<float>(amplitude * std::cos(phase));
    for (int c = 0; c < channels; ++c)
      out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
  }
  return out;
}

// Through the game's own encoder, in chunks as the melody render writes.
std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate) {
  std::unique_ptr<OggEncoder> encoder = OggEncoder::open(rate, channels);
  if (!encoder) return {};
  std::string out;
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 1024;
  // Positions count frames and are scaled by the channels for the pointer. The last chunk is cut
  // short, so 2500 frames go in as 1024, 1024 and 452.
  for (size_t at = 0; at < frames; at += kChunk)
    encoder->write(interleaved.data() + at * static_cast<size_t>(channels),
                   std::min(kChunk, frames - at), out);
  encoder->finish(out);
  return out;
}

std::string oggTone(const Tone& t) {
  return encodeOgg(sine(t.hz, t.seconds, t.rate, t.channels, t.amplitude), t.channels, t.rate);
}

}  // namespace tt::audio::testing
