/*
 * Packs alpha values or flag bytes into a mask, starting from one with no solid pixel.
 */
#include "engine/mask.h"

namespace tt {

Mask Mask::fromAlpha(std::span<const uint8_t> rgba) {
  // Trailing bytes short of a whole pixel are ignored.
  const size_t pixels = rgba.size() / 4;
  Mask m(pixels);
  bool all = true;
  for (size_t i = 0; i < pixels; ++i) {
    const bool solid = rgba[i * 4 + 3] > 0;
    if (solid) m.set(i, true);
    all = all && solid;
  }
  return all ? Mask{} : m;
}

Mask Mask::fromBytes(std::span<const uint8_t> solid) {
  Mask m(solid.size());
  for (size_t i = 0; i < solid.size(); ++i) m.set(i, solid[i] != 0);
  return m;
}

}  // namespace tt
