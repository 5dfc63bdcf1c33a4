// The window's picture as a PNG file.
#pragma once

#include "engine/render.h"

#include <string>

namespace tt::sdl {

// Writes `pixels` (straight RGBA, rows top-down) as an opaque PNG; false,
// with the reason in `error`, when the file cannot be written.
bool writePng(const PixelBuffer& pixels, const std::string& path, std::string& error);

}  // namespace tt::sdl
