/*
 * Turns float samples into an Ogg Vorbis stream appended to the caller's string. open() sets up
 * the codec and holds the header pages back until the first non-empty write() or finish(); both
 * use drain() to move finished blocks into packets and packets into pages. Writes come in sample
 * order, then one finish(); calls after it do nothing.
 */
#include "platform/audio/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <string>

namespace tt::audio {

namespace {

// VBR quality 0.4 (about 100 kb/s for stereo, less for one channel): a
// toy piano and animal calls need no more, and a grandparent's phone
// plays it.
constexpr float kQuality = 0.4f;
// Stream serial: one stream per file, any number will do.
constexpr int kSerial = 0x7474;

void appendPage(const ogg_page& page, std::string& out) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

// The libvorbis structs point at each other, so they stay at one heap address for the encoder's
// life.
struct OggEncoder::State {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  std::string headers;
  int channels = 1;
  bool dsp_ready = false;
  bool finished = false;

  // info and comment are initialised before open() can return early, the rest only by the time
  // dsp_ready is set. dsp goes before info because it still refers to it.
  ~State() {
    if (dsp_ready) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

std::unique_ptr<OggEncoder> OggEncoder::open(int rate, int channels, std::string_view title) {
  auto s = std::make_unique<State>();
  vorbis_info_init(&s->info);
  vorbis_comment_init(&s->comment);
  if (channels < 1 || vorbis_encode_init_vbr(&s->info, channels, rate, kQuality) != 0)
    return nullptr;
  s->channels = channels;
  const std::string tag(title);
  if (!tag.empty()) vorbis_comment_add_tag(&s->comment, "TITLE", tag.c_str());
  if (vorbis_analysis_init(&s->dsp, &s->info) != 0) return nullptr;
  vorbis_block_init(&s->dsp, &s->block);
  ogg_stream_init(&s->stream, kSerial);
  s->dsp_ready = true;

  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&s->dsp, &s->comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&s->stream, &id);
  ogg_stream_packetin(&s->stream, &comments);
  ogg_stream_packetin(&s->stream, &codebooks);
  // The headers end on a page of their own, as players expect.
  ogg_page page;
  while (ogg_stream_flush(&s->stream, &page) != 0) appendPage(page, s->headers);
  return std::unique_ptr<OggEncoder>(new OggEncoder(std::move(s)));
}

OggEncoder::OggEncoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
OggEncoder::~OggEncoder() = default;

void OggEncoder::drain(std::string& out, bool flush_all) {
  if (!s_->headers.empty()) {
    out += s_->headers;
    s_->headers.clear();
  }
  ogg_packet packet;
  ogg_page page;
  // Vorbis blocks overlap, so the latest samples wait inside dsp until more arrive or the stream
  // ends.
  while (vorbis_analysis_blockout(&s_->dsp, &s_->block) == 1) {
    vorbis_analysis(&s_->block, nullptr);
    vorbis_bitrate_addblock(&s_->block);
    while (vorbis_bitrate_flushpacket(&s_->dsp, &packet) == 1) {
      ogg_stream_packetin(&s_->stream, &packet);
      while (ogg_stream_pageout(&s_->stream, &page) != 0) appendPage(page, out);
    }
  }
  // The loop above takes pages only as they fill up; flushing forces out the partly filled last
  // one.
  if (flush_all)
    while (ogg_stream_flush(&s_->stream, &page) != 0) appendPage(page, out);
}

void OggEncoder::write(const float* interleaved, size_t frames, std::string& out) {
  // Zero frames must not go further: to vorbis_analysis_wrote a count of 0 means the end of the
  // stream.
  if (s_->finished || frames == 0) return;
  const auto channels = static_cast<size_t>(s_->channels);
  float** buffer = vorbis_analysis_buffer(&s_->dsp, static_cast<int>(frames));
  if (channels == 1) {
    std::copy_n(interleaved, frames, buffer[0]);
  } else {
    // For stereo, frame 3 goes from interleaved[6] and interleaved[7] to buffer[0][3] and
    // buffer[1][3].
    for (size_t i = 0; i < frames; ++i)
      for (size_t c = 0; c < channels; ++c) buffer[c][i] = interleaved[i * channels + c];
  }
  vorbis_analysis_wrote(&s_->dsp, static_cast<int>(frames));
  drain(out, false);
}

void OggEncoder::finish(std::string& out) {
  if (s_->finished) return;
  s_->finished = true;
  // The 0 ends the input, so drain() can also encode the samples held back for overlap.
  vorbis_analysis_wrote(&s_->dsp, 0);
  drain(out, true);
}

}  // namespace tt::audio
