// Decoder of one OGG Vorbis file held in memory, as stereo float frames.
//
// Not thread-safe: one thread at a time uses an instance. Mono plays on both
// sides; files of more channels keep their front left and right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace tt::audio {

using Bytes = std::shared_ptr<const std::string>;

// The bytes the decoder reads, and how far.
struct MemorySource {
  Bytes bytes;
  size_t at = 0;
};

class VorbisDecoder {
 public:
  // Null when the bytes are not a playable OGG Vorbis file.
  static std::unique_ptr<VorbisDecoder> open(Bytes bytes);
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  int rate() const { return rate_; }
  int64_t frames() const { return frames_; }  // whole file; -1 when unknown

  // Decodes up to `max_frames` into `out` (2 * max_frames floats,
  // interleaved); 0 at the end of the file or at damage it cannot skip.
  size_t read(float* out, size_t max_frames);

 private:
  VorbisDecoder() = default;

  MemorySource source_;
  std::unique_ptr<OggVorbis_File> file_;
  bool opened_ = false;
  int channels_ = 0;
  int rate_ = 0;
  int64_t frames_ = -1;
  bool ended_ = false;
};

}  // namespace tt::audio
