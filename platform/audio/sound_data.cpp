/*
 * Opens the bytes once to learn rate and length, then either keeps them compressed for streaming
 * or has decodeAll push them chunk by chunk through a Resampler into one Pcm.
 */
#include "platform/audio/sound_data.h"

#include "platform/audio/resampler.h"

namespace tt::audio {

namespace {
constexpr size_t kChunkFrames = 4096;
}

Pcm decodeAll(VorbisDecoder& decoder, int rate) {
  Pcm pcm;
  Resampler resampler(decoder.rate(), rate);
  if (decoder.frames() > 0)
    pcm.samples.reserve(
        2 * static_cast<size_t>(Resampler::outputFrames(decoder.frames(), decoder.rate(), rate)));
  std::vector<float> chunk(2 * kChunkFrames);
  while (const size_t n = decoder.read(chunk.data(), kChunkFrames))
    resampler.push(chunk.data(), n, pcm.samples);
  // The resampler holds the last frames in its filter until this call; without it the sound's end
  // is cut off.
  resampler.finish(pcm.samples);
  return pcm;
}

SoundData loadSound(Bytes bytes, int rate, double stream_above_seconds) {
  SoundData sound;
  auto decoder = VorbisDecoder::open(bytes);
  if (!decoder) return sound;
  const double seconds = static_cast<double>(decoder->frames()) / decoder->rate();
  // An unknown length (-1) fails the first test, so such a file is decoded whole.
  if (decoder->frames() > 0 && seconds > stream_above_seconds) {
    sound.frames = Resampler::outputFrames(decoder->frames(), decoder->rate(), rate);
    sound.streamed = std::move(bytes);
    return sound;
  }
  auto pcm = std::make_shared<Pcm>(decodeAll(*decoder, rate));
  sound.frames = pcm->frames();
  if (sound.frames > 0) sound.pcm = std::move(pcm);
  return sound;
}

}  // namespace tt::audio
