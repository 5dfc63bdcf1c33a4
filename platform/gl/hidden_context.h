// A hidden SDL window with a current GL ES 2 context, for tests and
// benchmarks that render without showing anything. Absent when no display
// can be opened, so callers skip instead of failing.
#pragma once

#include <memory>

namespace tt::gl {

class HiddenContext {
 public:
  // The process's context, made current on first use; nullptr without a
  // display or without GL ES 2.
  static HiddenContext* get();
  ~HiddenContext();
  HiddenContext(const HiddenContext&) = delete;
  HiddenContext& operator=(const HiddenContext&) = delete;

 private:
  HiddenContext() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace tt::gl
