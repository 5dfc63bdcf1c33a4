// Fitting a text into a box by scaling its image.
#pragma once

#include "engine/text.h"

#include <string_view>

namespace tt::game {

// The scale at which `text`, laid out at `size` in `style` without a width
// limit, fits a box of max_w x max_h (the units the image is drawn in). At
// most 1: a short text keeps the size it was made at and is never enlarged,
// so it stays sharp and leaves the box's other parts their room. 1 for an
// empty text or a box without area.
float fit_text_scale(TextRenderer& renderer, float max_w, float max_h, std::string_view text,
                     int size, int style = 0);

}  // namespace tt::game
