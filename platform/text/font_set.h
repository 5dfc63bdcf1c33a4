// The shipped faces, loaded once from the fonts folder, and the fallback
// chain of each weight: a character takes the first face that has it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/text/font_face.h"
#include "platform/text/text_style.h"

namespace tt::text {

class FontSet {
 public:
  // Faces whose file is missing are left out of their chains.
  explicit FontSet(const std::string& fonts_dir);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  std::span<FontFace* const> chain(Weight weight) const {
    return chains_[static_cast<int>(weight)];
  }
  FT_Library library() const { return library_; }

 private:
  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<FontFace*> chains_[kWeightCount];
};

}  // namespace tt::text
