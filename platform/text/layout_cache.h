// The latest text images by (text, size, style, max width), least recently
// used dropped first, so asking again costs a lookup.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/rasterize.h"

namespace tt::text {

class LayoutCache {
 public:
  explicit LayoutCache(size_t capacity) : capacity_(capacity) {}

  // Null when absent.
  std::shared_ptr<const TextImage> find(std::string_view text, int size, int style, int max_width);
  void put(std::string_view text, int size, int style, int max_width,
           std::shared_ptr<const TextImage> image);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    int size;
    int style;
    int max_width;
    uint64_t used;
    std::shared_ptr<const TextImage> image;
  };

  size_t capacity_;
  uint64_t clock_ = 0;
  std::vector<Entry> entries_;  // few: a scan beats hashing the text
};

}  // namespace tt::text
