#include "game/ui/text_image.h"

#include "engine/world.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tt::game {

namespace {

float alignedAt(InkAlign align, int start, int end) {
  switch (align) {
    case InkAlign::kStart:
      return static_cast<float>(start);
    case InkAlign::kEnd:
      return static_cast<float>(end);
    case InkAlign::kCentre:
      break;
  }
  return static_cast<float>(start + end) / 2;
}

bool tooBig(const ImageStore& images, ImageId image, int max_width, int max_height) {
  const ImageDesc* d = images.get(image);
  return d && (d->width > max_width || d->height > max_height);
}

}  // namespace

ImageId _text_to_sprite(const TextImageMaker& maker, std::string_view text, int size, int style,
                        int max_width) {
  if (text.empty() || size <= 0) return kNoImage;
  TextRenderer& r = maker.text;
  r.begin(text, size, style, std::max(max_width, 0));
  const int w = r.width(), h = r.height();
  if (w <= 0 || h <= 0) return kNoImage;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (!r.render(rgba)) return kNoImage;
  const ImageId image = maker.images.addRgba(w, h, 1, std::move(rgba));
  if (ImageDesc* d = maker.images.getMutable(image)) d->baseline = static_cast<float>(r.baseline());
  center_text_image(maker.images, image, InkAlign::kCentre, InkAlign::kCentre);
  return image;
}

ImageId zet_resize(const TextImageMaker& maker, int size, std::string_view text, int style,
                   int max_width, int max_height) {
  ImageId image = _text_to_sprite(maker, text, size, style, max_width);
  if (max_width <= 0) return image;
  const int floor = maker.text.smallestSize();
  while (size > floor && tooBig(maker.images, image, max_width, max_height)) {
    size = std::max(size - 2, floor);
    maker.images.free(image);
    image = _text_to_sprite(maker, text, size, style, max_width);
  }
  return image;
}

void center_text_image(ImageStore& images, ImageId image, InkAlign horizontal, InkAlign vertical) {
  ImageDesc* d = images.getMutable(image);
  if (!d) return;
  const bool ink = d->box_right > d->box_left && d->box_bottom > d->box_top;
  d->origin_x =
      ink ? alignedAt(horizontal, d->box_left, d->box_right) : alignedAt(horizontal, 0, d->width);
  d->origin_y =
      ink ? alignedAt(vertical, d->box_top, d->box_bottom) : alignedAt(vertical, 0, d->height);
}

void draw_text_image(World& world, ImageId image, float x, float y, Color tint, float scale) {
  if (!world.images().exists(image)) return;
  ImageDraw d;
  d.image = image;
  d.x = x;
  d.y = y;
  d.xscale = d.yscale = scale;
  d.tint = tint;
  world.platform().renderer().drawImage(d);
}

}  // namespace tt::game
