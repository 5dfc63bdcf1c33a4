// The pictures of the ads stand-in's test adverts: plain panels labelled
// "Test advert", so nobody takes them for the game's own art or for a real
// advert. Window pixels throughout.
#pragma once

#include "platform/services/device_view.h"

#include <string_view>

namespace tt::services {

struct PixelRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A text laid out once into an image of the store the renderer draws from,
// white on clear for tinting; made again only when its size or store
// changes or the image was freed.
class TextImage {
 public:
  explicit TextImage(std::string_view text) : text_(text) {}
  // kNoImage when the text renderer gives nothing (no font).
  ImageId get(ImageStore& images, TextRenderer& text, int size);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::string_view text_;
  const ImageStore* store_ = nullptr;
  ImageId id_ = kNoImage;
  int size_ = 0;
  int width_ = 0, height_ = 0;
};

// The close button of the interstitial: a square at the top-right corner,
// its side 9% of the window's shorter side (at least 40 pixels), a quarter
// of a side in from both edges.
PixelRect interstitialCloseButton(int window_w, int window_h);

// A banner of w x h at the window's top-left corner.
void drawTestBanner(const ViewTarget& target, float w, float h, TextImage& label);
// The whole window, with its close button.
void drawTestInterstitial(const ViewTarget& target, TextImage& title, TextImage& caption);

}  // namespace tt::services
