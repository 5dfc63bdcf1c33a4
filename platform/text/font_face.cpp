/*
 * Pairs a scalable FreeType face with the HarfBuzz font made from it, keeps both at one pixel size
 * and scales metrics for layout and underlines. The metrics follow the last successful setSize, so
 * set a size before reading them.
 */
#include "platform/text/font_face.h"

#include <algorithm>

#include <hb-ft.h>

namespace tt::text {

std::unique_ptr<FontFace> FontFace::open(FT_Library library, const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  // Takes its own reference to the face, so the destructor has two to release.
  hb_font_t* hb = hb_ft_font_create_referenced(face);
  return std::unique_ptr<FontFace>(new FontFace(face, hb));
}

FontFace::~FontFace() {
  hb_font_destroy(hb_);  // drops its reference to the face
  FT_Done_Face(face_);
}

void FontFace::setSize(int pixels) {
  if (pixels == size_) return;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0) return;
  size_ = pixels;
  // HarfBuzz keeps its own scale and would go on shaping at the old size without this.
  hb_ft_font_changed(hb_);
}

int32_t FontFace::ascent() const {
  return static_cast<int32_t>(face_->size->metrics.ascender);
}

int32_t FontFace::descent() const {
  return static_cast<int32_t>(-face_->size->metrics.descender);
}

int32_t FontFace::underlinePosition() const {
  // FreeType counts upwards as positive, hence the minus.
  const FT_Long scaled = FT_MulFix(-face_->underline_position, face_->size->metrics.y_scale);
  return static_cast<int32_t>(scaled);
}

int32_t FontFace::underlineThickness() const {
  const FT_Long scaled = FT_MulFix(face_->underline_thickness, face_->size->metrics.y_scale);
  return std::max<int32_t>(64, static_cast<int32_t>(scaled));
}

}  // namespace tt::text
