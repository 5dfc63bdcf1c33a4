/*
 * Keeps finished text images in a small vector, each stamped from a counter that rises on every
 * hit and insertion. Once capacity is reached, the entry with the lowest stamp is overwritten.
 */
#include "platform/text/layout_cache.h"

#include <algorithm>

namespace tt::text {

std::shared_ptr<const TextImage> LayoutCache::find(std::string_view text, int size, int style,
                                                   int max_width) {
  for (Entry& e : entries_) {
    if (e.size != size || e.style != style || e.max_width != max_width || e.text != text) continue;
    e.used = ++clock_;
    return e.image;
  }
  return nullptr;
}

// Does not look for an equal key: call it after find has missed, or one text takes two entries.
void LayoutCache::put(std::string_view text, int size, int style, int max_width,
                      std::shared_ptr<const TextImage> image) {
  if (capacity_ == 0) return;
  Entry entry{std::string(text), size, style, max_width, ++clock_, std::move(image)};
  if (entries_.size() < capacity_) {
    entries_.push_back(std::move(entry));
    return;
  }
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const Entry& a, const Entry& b) { return a.used < b.used; });
  *oldest = std::move(entry);
}

}  // namespace tt::text
