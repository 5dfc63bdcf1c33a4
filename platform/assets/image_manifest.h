// What the images manifest ("images.json", next to the images) says about
// each image: how many frames its strip holds and where its origin is.
#pragma once

#include "engine/string_hash.h"

#include <string_view>

namespace tt::platform {

struct ImageInfo {
  int frames = 1;      // equal frames side by side, left to right
  float origin_x = 0;  // pixels from a frame's top-left corner
  float origin_y = 0;
};

using ImageManifest = NameMap<ImageInfo>;  // included path -> info

// {"UI/spr_gear.png": {"frames": 1, "origin": [48, 48]}, ...}. Unreadable
// text gives an empty manifest; an entry's malformed or out-of-range field
// keeps its default (1 frame, origin 0, 0); other members are ignored.
ImageManifest parseImageManifest(std::string_view text);

}  // namespace tt::platform
