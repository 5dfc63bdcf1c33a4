// OGG Vorbis encoding (libvorbisenc) of one channel into memory, a piece at
// a time, so a long file can be made over several frames.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tt::audio {

class OggEncoder {
 public:
  // Null when the encoder cannot be set up for this rate. `title` goes into
  // the file's TITLE comment.
  static std::unique_ptr<OggEncoder> open(int rate, std::string_view title);
  ~OggEncoder();
  OggEncoder(const OggEncoder&) = delete;
  OggEncoder& operator=(const OggEncoder&) = delete;

  // Encodes `n` samples (n > 0) and appends the pages made so far to `out`.
  void write(const float* samples, size_t n, std::string& out);
  // Ends the stream: the last pages go to `out`. Nothing more may be written.
  void finish(std::string& out);

 private:
  struct State;
  explicit OggEncoder(std::unique_ptr<State> state);
  void drain(std::string& out, bool flush_all);

  std::unique_ptr<State> s_;
};

}  // namespace tt::audio
