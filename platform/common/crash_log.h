// The crash log a backend keeps for the crash-report service: the latest
// lines only, so a long session cannot grow it without bound.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tt::platform {

// Its lines are a ring of kept strings, each rewritten in place: once the
// ring has come round, a line costs no allocation unless it is longer than
// the one it replaces.
class CrashLog {
 public:
  static constexpr size_t kLines = 500;

  void add(std::string_view text) {
    if (lines_.size() < kLines) {
      lines_.emplace_back().reserve(std::max(text.size(), kSlotBytes));
      lines_.back().assign(text);
      return;
    }
    lines_[next_].assign(text);
    next_ = (next_ + 1) % kLines;
  }
  // Oldest first.
  std::vector<std::string> lines() const {
    std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(next_), lines_.end());
    out.insert(out.end(), lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(next_));
    return out;
  }

 private:
  static constexpr size_t kSlotBytes = 96;  // most debug lines fit
  std::vector<std::string> lines_;
  size_t next_ = 0;  // the oldest line, once the ring is full
};

}  // namespace tt::platform
