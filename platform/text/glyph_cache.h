// Rendered glyph coverage by face, size and glyph, so a glyph is rasterised
// once however many texts use it. Bounded: emptied when full.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text/font_face.h"

namespace tt::text {

struct GlyphBitmap {
  int32_t left = 0;  // ink box from the glyph's origin, pixels, y down
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width * height
};

class GlyphCache {
 public:
  // The glyph of `face` at the face's current size; empty when it cannot be
  // rendered. Valid until the next call.
  const GlyphBitmap& get(FontFace& face, uint32_t glyph);

 private:
  struct Key {
    const FontFace* face;
    int size;
    uint32_t glyph;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.glyph) << 8) ^
             static_cast<size_t>(k.size);
    }
  };
  static constexpr size_t kCapacity = 2048;  // glyphs; a few MB at the largest sizes

  std::unordered_map<Key, GlyphBitmap, KeyHash> glyphs_;
};

}  // namespace tt::text
