#pragma once

#include <filesystem>
#include <string_view>

namespace tt::testing {

// A fresh folder under the system's temporary folder, removed on
// destruction.
class TempDir {
 public:
  explicit TempDir(std::string_view tag = "tt");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tt::testing
