#include "platform/assets/image_decode.h"

#include <SDL.h>
#include <png.h>

#include <climits>
#include <cstring>
#include <limits>
#include <memory>

namespace tt::platform {

namespace {

// Far above any picture of the game (the splash strip is 4 M pixels), low
// enough that a forged header cannot make us allocate gigabytes.
constexpr uint64_t kMaxPixels = uint64_t{64} << 20;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A PNG straight into the picture's own pixels (libpng's simplified
// reader): no decoder's copy beside them, so a large picture takes its own
// size while it loads, not two or three times it. Its size is read from the
// header and refused before anything is allocated.
std::optional<Picture> decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  Picture picture;
  if (image.width == 0 || image.height == 0 ||
      uint64_t{image.width} * uint64_t{image.height} > kMaxPixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

// A BMP (small test pictures), through SDL's own reader. No image library
// beyond libpng is linked: each one is mapped and relocated at every start
// (SDL_image alone brings seven, about 2 ms before main).
std::optional<Picture> decodeBmp(std::string_view bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SurfacePtr loaded(SDL_LoadBMP_RW(rw, 1), SDL_FreeSurface);  // closes rw
  if (!loaded || loaded->w <= 0 || loaded->h <= 0 ||
      static_cast<uint64_t>(loaded->w) * static_cast<uint64_t>(loaded->h) > kMaxPixels)
    return std::nullopt;
  // RGBA32 is R, G, B, A in memory on every byte order.
  SurfacePtr converted(nullptr, SDL_FreeSurface);
  SDL_Surface* rgba = loaded.get();
  if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    rgba = converted.get();
  }
  if (!rgba || SDL_LockSurface(rgba) != 0) return std::nullopt;
  Picture picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  picture.rgba.resize(row * static_cast<size_t>(rgba->h));
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(picture.rgba.data() + row * static_cast<size_t>(y),
                src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba);
  return picture;
}

bool isPng(std::string_view bytes) {
  return bytes.size() >= 8 &&
         png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

}  // namespace

std::optional<Picture> decodePicture(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  return isPng(bytes) ? decodePng(bytes) : decodeBmp(bytes);
}

bool pngSize(std::string_view bytes, int& width, int& height) {
  if (!isPng(bytes)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  const bool ok = image.width > 0 && image.height > 0 &&
                  uint64_t{image.width} * uint64_t{image.height} <= kMaxPixels;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return ok;
}

namespace {

// Whether frames a and b of a strip (`w` bytes a row, each frame `row`
// bytes of it) hold the same pixels.
bool sameFrame(const uint8_t* strip, size_t w, size_t h, size_t row, size_t a, size_t b) {
  for (size_t y = 0; y < h; ++y)
    if (std::memcmp(strip + y * w + a * row, strip + y * w + b * row, row) != 0) return false;
  return true;
}

// Every frame's mask from the masks of the frames kept.
Mask everyFrame(const Mask& kept, const std::vector<uint16_t>& source, size_t frame_px) {
  if (kept.empty()) return kept;  // every kept pixel solid: every frame's too
  Mask all(frame_px * source.size());
  for (size_t f = 0; f < source.size(); ++f)
    for (size_t i = 0; i < frame_px; ++i)
      all.set(f * frame_px + i, kept.solid(source[f] * frame_px + i));
  return all;
}

}  // namespace

std::optional<ImageDesc> splitStrip(int width, int height, int frames, std::vector<uint8_t> rgba,
                                    bool with_mask) {
  if (width <= 0 || height <= 0 || frames <= 0 || width % frames != 0) return std::nullopt;
  if (frames > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  const auto w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  if (rgba.size() != w * h * 4) return std::nullopt;
  ImageDesc d;
  d.width = width / frames;
  d.height = height;
  d.frames = frames;
  if (frames == 1) {
    d.rgba = std::move(rgba);  // one frame is already frame-major
    if (with_mask) d.mask = Mask::fromAlpha(d.rgba);
    return d;
  }
  // A frame drawn like an earlier one (a key held down) is kept once: found
  // in the strip, so the frame-major copy is made at its final size.
  const size_t frame_row = static_cast<size_t>(d.width) * 4;
  std::vector<uint16_t> source(static_cast<size_t>(frames));
  std::vector<size_t> kept;  // the strip's frame each kept frame comes from
  for (size_t f = 0; f < source.size(); ++f) {
    size_t k = 0;
    while (k < kept.size() && !sameFrame(rgba.data(), w * 4, h, frame_row, kept[k], f)) ++k;
    if (k == kept.size()) kept.push_back(f);
    source[f] = static_cast<uint16_t>(k);
  }
  d.rgba.resize(kept.size() * h * frame_row);
  uint8_t* out = d.rgba.data();
  for (const size_t f : kept)
    for (size_t y = 0; y < h; ++y, out += frame_row)
      std::memcpy(out, rgba.data() + (y * w * 4) + f * frame_row, frame_row);
  if (kept.size() < source.size()) d.frame_pixels = std::move(source);
  if (with_mask) {
    d.mask = Mask::fromAlpha(d.rgba);
    if (!d.frame_pixels.empty())
      d.mask = everyFrame(d.mask, d.frame_pixels, static_cast<size_t>(d.width) * h);
  }
  return d;
}

}  // namespace tt::platform
