#include "game/ui/text_image.h"

#include "engine/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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
  // Halved as a float, so ink from 3 to 10 has its centre at 6.5.
  return static_cast<float>(start + end) / 2;
}

// False for an image that does not exist, which ends zet_resize's loop when no image could be
// made.
bool tooBig(const ImageStore& images, ImageId image, int max_width, int max_height) {
  const ImageDesc* d = images.get(image);
  return d && (d->width > max_width || d->height > max_height);
}

// Puts the text laid out at `maker.scale` times the size into `image` (its
// 1x layout) as its pixels. Hinted advances round at each size, so a long
// line comes out a few per cent wider or narrower, drawn over the 1x width;
// a layout further off than that (a line broken elsewhere) keeps the 1x
// pixels.
void sharpen(const TextImageMaker& maker, ImageId image, std::string_view text, int size, int style,
             int max_width) {
  ImageDesc* d = maker.images.getMutable(image);
  TextRenderer& r = maker.text;
  const int s = maker.scale;
  r.begin(text, size * s, style, std::max(max_width, 0) * s);
  const int w = r.width(), h = r.height();
  const auto near = [s](int got, int want) { return std::abs(got - want) <= s + want / 25; };
  if (!d || !near(w, d->width * s) || !near(h, d->height * s)) return;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (!r.render(rgba)) return;
  d->rgba = std::move(rgba);
  d->pixel_w = w;
  d->pixel_h = h;
}

// A letter of each script, and how tall its ink is drawn against the Latin
// x-height for texts to look one size beside Comfortaa's round, heavy Latin
// (judged by eye at the three window shapes): Cyrillic has no ascenders,
// Arabic, Thai and Devanagari letters are lighter and narrower, and a Han
// character's ink spans the em but its strokes are thin.
struct ScriptSample {
  std::string_view language, letter;
  float ratio;
};
constexpr ScriptSample kLatinSample{"", "x", 1.0f};
constexpr std::array kScriptSamples{
    ScriptSample{"ru", "\u0445", 1.05f},  // х
    ScriptSample{"uk", "\u0445", 1.05f},  // х
    ScriptSample{"ar", "\u0647", 1.15f},  // ه
    ScriptSample{"fa", "\u0647", 1.15f},  // ه
    ScriptSample{"hi", "\u0915", 1.3f},   // क
    ScriptSample{"th", "\u0E01", 1.1f},   // ก
    ScriptSample{"zh", "\u4E2D", 1.85f},  // 中
};

int inkHeight(const TextImageMaker& maker, std::string_view text, int size) {
  const ImageId image = _text_to_sprite(maker, text, size, kInterfaceTextStyle, 0);
  const ImageDesc* d = maker.images.get(image);
  const int h = d ? d->box_bottom - d->box_top : 0;
  maker.images.free(image);
  return h;
}

}  // namespace

TextImageMaker screen_text_maker(World& world) {
  return {world.platform().text(), world.images(), world.platform().pictureScale()};
}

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
  // The baseline of the 1x layout, read before sharpening lays it out again.
  if (ImageDesc* d = maker.images.getMutable(image)) d->baseline = static_cast<float>(r.baseline());
  if (maker.scale > 1) sharpen(maker, image, text, size, style, max_width);
  center_text_image(maker.images, image, InkAlign::kCentre, InkAlign::kCentre);
  return image;
}

ImageId zet_resize(const TextImageMaker& maker, int size, std::string_view text, int style,
                   int max_width, int max_height) {
  ImageId image = _text_to_sprite(maker, text, size, style, max_width);
  if (max_width <= 0) return image;
  const int floor = maker.text.smallestSize();
  while (size > floor && tooBig(maker.images, image, max_width, max_height)) {
    // The clamp makes sure the smallest size is tried too: with a floor of 8, size 11 goes to 9
    // and then 8.
    size = std::max(size - 2, floor);
    maker.images.free(image);
    image = _text_to_sprite(maker, text, size, style, max_width);
  }
  return image;
}

int script_size(const TextImageMaker& maker, std::string_view language, int latin_size) {
  const ScriptSample* sample = &kLatinSample;
  for (const ScriptSample& s : kScriptSamples)
    if (s.language == language) sample = &s;
  if (sample == &kLatinSample) return latin_size;
  const int latin = inkHeight(maker, kLatinSample.letter, latin_size);
  const int own = inkHeight(maker, sample->letter, latin_size);
  if (latin <= 0 || own <= 0) return latin_size;
  const float size = static_cast<float>(latin_size) * sample->ratio * static_cast<float>(latin) /
                     static_cast<float>(own);
  return std::clamp(static_cast<int>(std::lround(size)), latin_size * 2 / 3, latin_size * 2);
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
