/*
 * Renders glyphs through FreeType into tightly packed coverage and keeps them by face, size and
 * glyph. The key reads the face's current size, so set that before get. A failed render is stored
 * as an empty bitmap and not retried while it stays cached.
 */
#include "platform/text/glyph_cache.h"

#include <cstddef>
#include <cstring>

namespace tt::text {

namespace {

// Light hinting: sharp horizontal stems, shapes and advances kept.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

GlyphBitmap render(FT_Face face, uint32_t glyph) {
  GlyphBitmap out;
  if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
  // Rows are copied top down, so a negative pitch (bottom-up storage) is turned away here too.
  if (bitmap.pitch < static_cast<int>(bitmap.width)) return out;
  out.left = face->glyph->bitmap_left;
  out.top = -face->glyph->bitmap_top;
  out.width = static_cast<int32_t>(bitmap.width);
  out.height = static_cast<int32_t>(bitmap.rows);
  out.coverage.resize(static_cast<size_t>(out.width) * out.height);
  for (int32_t row = 0; row < out.height; ++row)
    std::memcpy(&out.coverage[static_cast<size_t>(row) * out.width],
                bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch,
                static_cast<size_t>(out.width));
  return out;
}

}  // namespace

const GlyphBitmap& GlyphCache::get(FontFace& face, uint32_t glyph) {
  const Key key{&face, face.size(), glyph};
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  // Clearing frees the bitmaps behind earlier references, hence their short validity.
  if (glyphs_.size() >= kCapacity) glyphs_.clear();
  return glyphs_.emplace(key, render(face.ft(), glyph)).first->second;
}

}  // namespace tt::text
