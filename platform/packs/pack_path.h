// Pack paths: "sound/" followed by a language code of two lower-case letters.
// Every path that reaches the disk or a download address is checked here
// first, so no input can name a place outside the packs folder.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tt::packs {

inline constexpr std::string_view kPackFolder = "sound/";

// A valid pack path's two-letter code, e.g. "de" for "sound/de".
std::optional<std::string_view> packCode(std::string_view path);

// A pack path held without allocating: "sound/xx".
class PackPath {
 public:
  PackPath() = default;
  static std::optional<PackPath> parse(std::string_view path);

  std::string_view text() const { return {text_.data(), size_}; }
  std::string_view code() const { return text().substr(kPackFolder.size()); }
  bool empty() const { return size_ == 0; }
  bool operator==(const PackPath& other) const { return text() == other.text(); }

 private:
  std::array<char, 8> text_{};
  size_t size_ = 0;
};

}  // namespace tt::packs
