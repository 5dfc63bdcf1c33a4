#include "platform/sdl/screenshot.h"

#include <png.h>

#include <vector>

namespace tt::sdl {

bool writePng(const PixelBuffer& pixels, const std::string& path, std::string& error) {
  const size_t size = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != size) {
    error = "the window has no picture";
    return false;
  }
  // The window is opaque whatever alpha the drawing left behind.
  std::vector<uint8_t> opaque = pixels.rgba;
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  // libpng's simplified writer: the game reads its pictures with libpng
  // already, and no further image library is loaded at every start.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), pixels.width * 4, nullptr))
    return true;
  error = image.message[0] ? image.message : "cannot write the file";
  png_image_free(&image);
  return false;
}

}  // namespace tt::sdl
