// What the engine asks of a text renderer: lay out a text, then rasterise it.
//
// One layout at a time: begin() replaces the previous one. Sizes are the
// renderer's units (the game uses 20 to 42); widths and heights are pixels.
// Backends: the FreeType/HarfBuzz renderer (desktop and headless alike, so
// scripted runs see the real sizes).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tt {

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;

  // Lays out UTF-8 `text` at `size` in `style`, wrapping at `max_width`
  // pixels (0 = no limit). A line break in the text breaks the line. Each
  // line's ink is centred in the layout's width: every text the game shows
  // is drawn centred on a point.
  virtual void begin(std::string_view text, int size, int style, int max_width) = 0;
  virtual int width() const = 0;  // of the current layout, pixels
  virtual int height() const = 0;
  // The first line's baseline, pixels from the layout's top: labels set
  // side by side share a line by it, whatever their accents and marks.
  virtual int baseline() const { return height(); }
  // Writes the current layout as straight RGBA, rows of width() * 4 bytes
  // with no gap; `out` must hold exactly width() * height() * 4 bytes.
  // False (and nothing written) when it does not.
  virtual bool render(std::span<uint8_t> out) = 0;
  // The smallest size the renderer draws at; begin() draws a smaller
  // positive size at this one. Shrinking loops stop here.
  virtual int smallestSize() const = 0;
};

}  // namespace tt
