// The crash log a backend keeps for the crash-report service: the latest
// lines only, so a long session cannot grow it without bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tt::platform {

class CrashLog {
 public:
  static constexpr size_t kLines = 500;

  void add(std::string_view text) {
    if (lines_.size() >= kLines) lines_.erase(lines_.begin());
    lines_.emplace_back(text);
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace tt::platform
