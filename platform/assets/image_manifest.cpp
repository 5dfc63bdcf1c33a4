/*
 * Turns the manifest's JSON into a map, checking each field by itself so that a bad one does not
 * cost the entry its other field. An entry that is not an object is still listed, with the
 * defaults.
 */
#include "platform/assets/image_manifest.h"

#include "engine/json_depth.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tt::platform {

namespace {
constexpr int kMaxFrames = 4096;

void readOrigin(const nlohmann::json& origin, ImageInfo& info) {
  if (!origin.is_array() || origin.size() != 2) return;
  if (!origin[0].is_number() || !origin[1].is_number()) return;
  // Nothing is stored until both coordinates pass, so [48, "a"] leaves the origin at 0, 0 instead
  // of half set.
  const double x = origin[0].get<double>(), y = origin[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  info.origin_x = static_cast<float>(x);
  info.origin_y = static_cast<float>(y);
}
}  // namespace

ImageManifest parseImageManifest(std::string_view text) {
  ImageManifest manifest;
  const nlohmann::json doc = parseBoundedJson(text);
  if (!doc.is_object()) return manifest;
  for (const auto& [path, entry] : doc.items()) {
    ImageInfo info;
    if (entry.is_object()) {
      const auto frames = entry.find("frames");
      if (frames != entry.end() && frames->is_number_integer()) {
        // Range-checked at 64 bits before narrowing; 4294967297 would otherwise become 1 in a
        // 32-bit int.
        const auto n = frames->get<int64_t>();
        if (n >= 1 && n <= kMaxFrames) info.frames = static_cast<int>(n);
      }
      if (const auto origin = entry.find("origin"); origin != entry.end())
        readOrigin(*origin, info);
    }
    manifest.emplace(path, info);
  }
  return manifest;
}

}  // namespace tt::platform
