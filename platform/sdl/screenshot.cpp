/*
 * Checks the pixels, forces them opaque and saves them through SDL_image.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace tt::sdl {

bool writePng(const PixelBuffer& pixels, const std::string& path, std::string& error) {
  // Four bytes per pixel: a 3 by 2 picture must hold exactly 24.
  const size_t size = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != size) {
    error = "the window has no picture";
    return false;
  }
  // The window is opaque whatever alpha the drawing left behind.
  std::vector<uint8_t> opaque = pixels.rgba;
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  // The surface borrows opaque's memory instead of copying it, so the vector must outlive the
  // surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      opaque.data(), pixels.width, pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace tt::sdl
