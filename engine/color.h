#pragma once

#include <cstdint>

namespace tt {

// Straight (not premultiplied) RGBA colour, 8 bits per channel.
struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  static constexpr Color rgb(uint32_t hex) {
    return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
            static_cast<uint8_t>(hex), 255};
  }
  friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};

}  // namespace tt
