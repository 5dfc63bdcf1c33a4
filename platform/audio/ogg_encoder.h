// OGG Vorbis encoding (libvorbisenc) into memory, a piece at a time, so a
// long file can be made over several frames.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tt::audio {

class OggEncoder {
 public:
  // Null when the encoder cannot be set up for this rate and channel count.
  // `title`, when given, goes into the file's TITLE comment.
  static std::unique_ptr<OggEncoder> open(int rate, int channels, std::string_view title = {});
  ~OggEncoder();
  OggEncoder(const OggEncoder&) = delete;
  OggEncoder& operator=(const OggEncoder&) = delete;

  // Encodes `frames` interleaved frames and appends the pages made so far
  // to `out`.
  void write(const float* interleaved, size_t frames, std::string& out);
  // Ends the stream: the last pages go to `out`. Nothing more may be written.
  void finish(std::string& out);

 private:
  struct State;
  explicit OggEncoder(std::unique_ptr<State> state);
  void drain(std::string& out, bool flush_all);

  std::unique_ptr<State> s_;
};

}  // namespace tt::audio
