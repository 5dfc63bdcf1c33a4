// Decoding included images into the engine's layout.
#pragma once

#include "engine/image.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tt::platform {

// A decoded picture: straight (not premultiplied) RGBA, rows top-down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// PNG (libpng) or BMP (SDL), from memory; nullopt when
// the bytes are not a readable image or it is larger than the game would
// ever load.
std::optional<Picture> decodePicture(std::string_view bytes);

// The one conversion from a decoded strip to an ImageDesc: `frames` equal
// frames side by side become frame-major RGBA, with a mask of the pixels
// whose alpha is above 0 (none when `with_mask` is false). nullopt when the
// strip cannot hold `frames` equal frames (width not a multiple, no pixels,
// or rgba of the wrong size). A single frame keeps `rgba`'s buffer; a frame
// whose pixels repeat an earlier one's is kept once (ImageDesc::frame_pixels).
std::optional<ImageDesc> splitStrip(int width, int height, int frames, std::vector<uint8_t> rgba,
                                    bool with_mask = true);

// The size in the header of a PNG, without decoding it; false when the bytes
// are not a readable PNG.
bool pngSize(std::string_view bytes, int& width, int& height);

}  // namespace tt::platform
