/*
 * Moves sound from the decoder through the resampler into pending_, and from there into the ring
 * as space allows. fill drives the loop: it flushes, checks for the end and the wanted level, then
 * decodes one more chunk. What the ring cannot take waits in pending_ for the next fill.
 */
#include "platform/audio/stream_voice.h"

namespace tt::audio {

namespace {
constexpr size_t kChunkFrames = 2048;
}

std::unique_ptr<StreamVoice> StreamVoice::open(Bytes bytes, int rate, bool loop) {
  auto decoder = VorbisDecoder::open(bytes);
  if (!decoder) return nullptr;
  return std::unique_ptr<StreamVoice>(
      new StreamVoice(std::move(bytes), std::move(decoder), rate, loop));
}

StreamVoice::StreamVoice(Bytes bytes, std::unique_ptr<VorbisDecoder> decoder, int rate, bool loop)
    : bytes_(std::move(bytes)),
      decoder_(std::move(decoder)),
      resampler_(decoder_->rate(), rate),
      loop_(loop),
      chunk_(2 * kChunkFrames),
      ring_(2 * kRingFrames) {}

bool StreamVoice::flushPending() {
  pending_at_ += ring_.push(pending_.data() + pending_at_, pending_.size() - pending_at_);
  if (pending_at_ < pending_.size()) return false;
  pending_.clear();
  pending_at_ = 0;
  return true;
}

void StreamVoice::decodeMore() {
  const size_t n = decoder_->read(chunk_.data(), kChunkFrames);
  if (n > 0) {
    pass_had_frames_ = true;
    resampler_.push(chunk_.data(), n, pending_);
    return;
  }
  resampler_.finish(pending_);  // the pass's last frames, held in the filter
  if (!loop_ || !pass_had_frames_) {
    input_done_ = true;
    return;
  }
  // Start the next pass from a fresh decoder: the same samples as the first.
  decoder_ = VorbisDecoder::open(bytes_);
  resampler_.reset();  // same bytes, same rate
  pass_had_frames_ = false;
  if (!decoder_) input_done_ = true;
}

void StreamVoice::fill(size_t min_frames) {
  // Frames become samples: 32768 frames are 65536 floats, exactly the ring's capacity.
  const size_t want = std::min(2 * min_frames, ring_.capacity());
  while (!ended()) {
    // Comes before the input_done_ test so that ended_ is set only once the last pending sample is
    // in the ring.
    if (!flushPending()) return;
    if (input_done_) {
      ended_.store(true, std::memory_order_release);
      return;
    }
    if (ring_.capacity() - ring_.freeSpace() >= want) return;
    decodeMore();
  }
}

}  // namespace tt::audio
