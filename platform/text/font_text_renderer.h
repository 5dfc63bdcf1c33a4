// The text renderer of every backend: FreeType outlines, HarfBuzz shaping,
// FriBidi ordering, faces from the shipped fonts folder (see text_style.h for
// the styles). Draws white, the coverage in alpha; the game tints the image.
#pragma once

#include <memory>
#include <string>

#include "engine/text.h"
#include "platform/text/font_set.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/layout_cache.h"

namespace tt::text {

class FontTextRenderer final : public TextRenderer {
 public:
  // `fonts_dir` holds the built fonts; missing ones lose their scripts.
  explicit FontTextRenderer(const std::string& fonts_dir, size_t cached_layouts = 32);

  void begin(std::string_view text, int size, int style, int max_width) override;
  int width() const override { return current_->width; }
  int height() const override { return current_->height; }
  int baseline() const override { return current_->baseline; }
  bool render(std::span<uint8_t> out) override;
  int smallestSize() const override { return kMinSize; }

  // Below this an em is too few pixels for any script to stay legible.
  static constexpr int kMinSize = 6;

 private:
  std::shared_ptr<const TextImage> build(std::string_view text, int size, int style, int max_width);

  FontSet fonts_;
  GlyphCache glyphs_;
  LayoutCache layouts_;
  std::shared_ptr<const TextImage> current_;
};

}  // namespace tt::text
