/*
 * Draws a text into an RGBA buffer and answers where its ink lies, ink being any pixel with alpha
 * above zero.
 */
#include "tests/text/picture.h"

namespace tt::testing {

bool Picture::columnInked(int x) const {
  for (int y = 0; y < height; ++y)
    if (alpha(x, y) > 0) return true;
  return false;
}

bool Picture::rowInked(int y) const {
  for (int x = 0; x < width; ++x)
    if (alpha(x, y) > 0) return true;
  return false;
}

int Picture::inkedPixels() const {
  int n = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 0;
  return n;
}

int Picture::firstInkedColumn() const {
  for (int x = 0; x < width; ++x)
    if (columnInked(x)) return x;
  return -1;
}

int Picture::lastInkedColumn() const {
  for (int x = width - 1; x >= 0; --x)
    if (columnInked(x)) return x;
  return -1;
}

Picture draw(TextRenderer& text, std::string_view s, int size, int style, int max_width) {
  text.begin(s, size, style, max_width);
  Picture p{text.width(), text.height(), {}};
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  // A refused buffer leaves rgba empty while width and height stay set, so a caller detects the
  // refusal by comparing rgba.size() with width * height * 4.
  if (!text.render(p.rgba)) p.rgba.clear();
  return p;
}

}  // namespace tt::testing
