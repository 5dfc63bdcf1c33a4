// A keyed message authentication code, as the engine needs it to protect
// saved maps (map_storage.h). The engine names no crypto library: the
// platform provides the MAC through Files::mac.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tt {

class Mac {
 public:
  static constexpr size_t kBytes = 32;
  using Tag = std::array<unsigned char, kBytes>;

  virtual ~Mac() = default;
  virtual Tag sign(std::string_view message) const = 0;
  // In constant time, so a forged tag learns nothing from the timing.
  virtual bool verify(std::string_view message, const Tag& tag) const = 0;
};

}  // namespace tt
