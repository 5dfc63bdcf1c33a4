// One font face: the FreeType face for glyph outlines and metrics, and the
// HarfBuzz font that shapes with it. Owned by a FontSet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace tt::text {

class FontFace {
 public:
  // Null when the file is missing or unreadable.
  static std::unique_ptr<FontFace> open(FT_Library library, const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool hasGlyph(char32_t c) const { return FT_Get_Char_Index(face_, c) != 0; }
  // The em in pixels; cheap when unchanged.
  void setSize(int pixels);
  int size() const { return size_; }

  // At the current size, in 26.6 pixels; descent is positive below the baseline.
  int32_t ascent() const;
  int32_t descent() const;
  int32_t underlinePosition() const;  // of the line's centre, below the baseline
  int32_t underlineThickness() const;

  FT_Face ft() const { return face_; }
  hb_font_t* hb() const { return hb_; }

 private:
  FontFace(FT_Face face, hb_font_t* hb) : face_(face), hb_(hb) {}

  FT_Face face_;
  hb_font_t* hb_;
  int size_ = 0;
};

}  // namespace tt::text
