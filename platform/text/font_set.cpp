#include "platform/text/font_set.h"

#include <map>

namespace tt::text {

namespace {

// Rounded face first (Latin, Cyrillic, Vietnamese), then Noto Sans for what it
// lacks, then one face per further script.
constexpr const char* kChains[kWeightCount][6] = {
    {"Comfortaa-Light.ttf", "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf",
     "NotoSansDevanagari-Regular.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKsc-Regular.otf"},
    {"Comfortaa-Regular.ttf", "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf",
     "NotoSansDevanagari-Regular.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKsc-Regular.otf"},
    {"Comfortaa-Bold.ttf", "NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf",
     "NotoSansDevanagari-Bold.ttf", "NotoSansThai-Bold.ttf", "NotoSansCJKsc-Bold.otf"},
};

}  // namespace

FontSet::FontSet(const std::string& fonts_dir) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  std::map<std::string, FontFace*> opened;  // a face shared by chains opens once
  for (int w = 0; w < kWeightCount; ++w) {
    for (const char* name : kChains[w]) {
      auto found = opened.find(name);
      if (found == opened.end()) {
        std::unique_ptr<FontFace> face = FontFace::open(library_, fonts_dir + "/" + name);
        found = opened.emplace(name, face.get()).first;
        if (face) faces_.push_back(std::move(face));
      }
      if (found->second) chains_[w].push_back(found->second);
    }
  }
}

FontSet::~FontSet() {
  faces_.clear();  // before the library that owns them
  if (library_) FT_Done_FreeType(library_);
}

}  // namespace tt::text
