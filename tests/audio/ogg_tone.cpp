/*
 * Makes test sounds in memory: a sine as interleaved floats, then a complete OGG Vorbis stream in
 * a string. Encoding keeps the library's order: header packets, audio in chunks, an end mark, with
 * pages copied out as they become ready. Vorbis is lossy, so a decode comes close to the sine
 * without matching it exactly.
 */
#include "tests/audio/ogg_tone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt::audio::testing {

std::vector<float> sine(double hz, double seconds, int rate, int channels, float amplitude) {
  // A part of a frame at the end is dropped.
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

namespace {

// The page only points into the stream's own memory, so it must be copied before the next page is
// asked for.
void appendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  // A rate or channel count the encoder can't handle gives an empty string; nothing but info
  // exists yet to be cleared.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Flushing writes the headers out even if the page isn't full, because Vorbis audio must begin
  // on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) appendPage(out, page);

  // Takes every block the encoder has ready. It may find none after a chunk, as the encoder holds
  // samples back until a block is complete.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) appendPage(out, page);
      }
    }
  };
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 1024;
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t n = std::min(kChunk, frames - at);
    // The encoder lends one array per channel, so the interleaved input is split up while copying.
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] =
            interleaved[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Zero samples mark the end of the sound. Without this the last blocks would stay in the encoder
  // and the stream would have no end mark.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page)) appendPage(out, page);

  // Cleared in reverse order of setup: the block and the encoder state refer to info, so it goes
  // last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string oggTone(const Tone& t) {
  return encodeOgg(sine(t.hz, t.seconds, t.rate, t.channels, t.amplitude), t.channels, t.rate);
}

}  // namespace tt::audio::testing
