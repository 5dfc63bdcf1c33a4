// What the asset build produced: every listed image loads as the manifest
// says, every sound has its length, and the installed game stays small.
#include "platform/assets/asset_folder.h"
#include "platform/assets/image_decode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tt::platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr uintmax_t kMaxInstalledBytes = 15u << 20;

// Files of the built folder, without CMake's own.
std::vector<fs::path> builtFiles() {
  std::vector<fs::path> files;
  fs::recursive_directory_iterator it(TINYTUNES_ASSETS_DIR), end;
  for (; it != end; ++it) {
    if (it->path().filename() == "CMakeFiles")
      it.disable_recursion_pending();
    else if (it->is_regular_file())
      files.push_back(it->path());
  }
  return files;
}

json builtJson(std::string_view path) {
  const std::optional<std::string> text = AssetFolder(TINYTUNES_ASSETS_DIR).readAsset(path);
  if (!text) return nullptr;
  return json::parse(*text, nullptr, false);
}

TEST(BuiltImagesTest, EachListedImageLoadsAsItsManifestSays) {
  const json manifest = builtJson("images.json");
  ASSERT_TRUE(manifest.is_object()) << "images.json missing next to the built images";
  ASSERT_TRUE(manifest.contains("UI/start/spr_logo.png"));
  AssetFolder folder(TINYTUNES_ASSETS_DIR);
  for (const auto& [path, entry] : manifest.items()) {
    SCOPED_TRACE(path);
    const std::optional<std::string> bytes = folder.readAsset(path);
    ASSERT_TRUE(bytes);
    const std::optional<Picture> strip = decodePicture(*bytes);
    ASSERT_TRUE(strip);
    const std::optional<ImageDesc> image = folder.loadImage(path);
    ASSERT_TRUE(image);
    const int frames = entry.value("frames", 1);
    EXPECT_EQ(image->frames, frames);
    EXPECT_EQ(image->width * frames, strip->width);
    EXPECT_EQ(image->height, strip->height);
    const json origin = entry.value("origin", json::array({0, 0}));
    EXPECT_FLOAT_EQ(image->origin_x, origin[0].get<float>());
    EXPECT_FLOAT_EQ(image->origin_y, origin[1].get<float>());
    // Frame f's pixel (x, y) is the strip's (f * width + x, y); the mask is
    // its alpha above 0, and the art has both solid and clear pixels unless
    // the manifest marks it opaque (backgrounds: no mask, all solid).
    const auto w = static_cast<size_t>(image->width), h = static_cast<size_t>(image->height);
    const size_t pixels = w * h * static_cast<size_t>(frames);
    ASSERT_EQ(image->rgba.size(), w * h * static_cast<size_t>(image->storedFrames()) * 4);
    if (!image->mask.empty()) {
      ASSERT_EQ(image->mask.size(), pixels);
    }
    size_t solid = 0, wrong_pixels = 0, wrong_mask = 0;
    for (size_t f = 0; f < static_cast<size_t>(frames); ++f)
      for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
          const size_t i = (f * h + y) * w + x;  // the mask has every frame
          const auto kept = static_cast<size_t>(image->pixelFrame(static_cast<int>(f)));
          const size_t p = (kept * h + y) * w + x;  // a repeated frame's pixels are kept once
          const size_t s = y * static_cast<size_t>(strip->width) + f * w + x;
          for (size_t c = 0; c < 4; ++c)
            wrong_pixels += image->rgba[p * 4 + c] != strip->rgba[s * 4 + c];
          const bool opaque = image->rgba[p * 4 + 3] > 0;
          wrong_mask += (image->mask.empty() || image->mask.solid(i)) != opaque;
          solid += opaque;
        }
    EXPECT_EQ(wrong_pixels, 0u);
    EXPECT_EQ(wrong_mask, 0u);
    EXPECT_GT(solid, 0u);
    if (entry.value("opaque", false)) {
      EXPECT_EQ(solid, pixels);
      EXPECT_TRUE(image->mask.empty()) << "a solid picture keeps no mask";
    } else {
      EXPECT_LT(solid, pixels);
    }
  }
}

// At 2x every picture has twice the pixels each way, but its size, box and
// mask are the 1x picture's to the unit: layout and touches do not change
// with the screen. A picture capped at 1x loads its 1x pixels.
TEST(BuiltImagesTest, EachImageAt2xHasThe1xShape) {
  const json manifest = builtJson("images.json");
  ASSERT_TRUE(manifest.is_object());
  AssetFolder one(TINYTUNES_ASSETS_DIR), two(TINYTUNES_ASSETS_DIR);
  two.choosePictureScale(1.9);
  ASSERT_EQ(two.pictureScale(), 2) << "the build wrote no x2/ folder";
  for (const auto& [path, entry] : manifest.items()) {
    SCOPED_TRACE(path);
    const std::optional<ImageDesc> a = one.loadImage(path), b = two.loadImage(path);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::tie(a->width, a->height, a->frames, a->origin_x, a->origin_y),
              std::tie(b->width, b->height, b->frames, b->origin_x, b->origin_y));
    const int scale = entry.value("max_scale", 2) >= 2 ? 2 : 1;
    EXPECT_EQ(b->pixelWidth(), a->width * scale);
    EXPECT_EQ(b->pixelHeight(), a->height * scale);
    EXPECT_EQ(b->rgba.size() / static_cast<size_t>(b->storedFrames()),
              a->rgba.size() / static_cast<size_t>(a->storedFrames()) *
                  static_cast<size_t>(scale * scale));
    ImageStore store;
    const ImageDesc *sa = store.get(store.add(*a)), *sb = store.get(store.add(*b));
    EXPECT_EQ(std::tie(sa->box_left, sa->box_top, sa->box_right, sa->box_bottom),
              std::tie(sb->box_left, sb->box_top, sb->box_right, sb->box_bottom));
    ASSERT_EQ(a->mask.size(), b->mask.size());
    size_t differ = 0;
    for (size_t i = 0; i < a->mask.size(); ++i) differ += a->mask.solid(i) != b->mask.solid(i);
    EXPECT_EQ(differ, 0u);
  }
}

TEST(BuiltSoundsTest, EverySoundHasItsLengthInTheManifest) {
  const json manifest = builtJson("sounds.json");
  ASSERT_TRUE(manifest.is_object()) << "sounds.json missing next to the built sounds";
  std::set<std::string> listed;
  for (const auto& [name, entry] : manifest.items()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(entry.is_object());
    ASSERT_TRUE(entry.contains("length") && entry["length"].is_number());
    EXPECT_GT(entry["length"].get<double>(), 0);
    const std::string path = entry.value("path", "");
    EXPECT_TRUE(fs::is_regular_file(fs::path(TINYTUNES_ASSETS_DIR) / path)) << path;
    listed.insert(path);
  }
  // A language's voice folder (sound/en/, laid out as a pack) lists its own
  // sounds, with paths relative to the folder.
  std::set<std::string> voices;
  for (const fs::path& file : builtFiles()) {
    if (file.filename() != "sounds.json" || file.parent_path() == TINYTUNES_ASSETS_DIR) continue;
    const std::string folder =
        fs::relative(file.parent_path(), TINYTUNES_ASSETS_DIR).generic_string();
    const json voice = builtJson(folder + "/sounds.json");
    ASSERT_TRUE(voice.is_object()) << folder;
    for (const auto& [name, entry] : voice.items()) {
      EXPECT_GT(entry.value("length", 0.0), 0) << folder << "/" << name;
      voices.insert(folder + "/" + entry.value("path", ""));
    }
  }
  for (const fs::path& file : builtFiles()) {
    if (file.extension() != ".ogg") continue;
    const std::string path = fs::relative(file, TINYTUNES_ASSETS_DIR).generic_string();
    EXPECT_TRUE(listed.count(path) || voices.count(path)) << path << " is not in a sounds.json";
  }
  ASSERT_TRUE(manifest.contains("snd_start_logo"));
  const double jingle = manifest["snd_start_logo"]["length"].get<double>();
  EXPECT_GE(jingle, 1.5);
  EXPECT_LE(jingle, 2.5);
}

// The binary as installed (stripped) and the shipped kinds of file in the
// assets folder, fonts included: the whole installed game.
TEST(InstalledSizeTest, GameStaysUnder15Megabytes) {
  if (TINYTUNES_SANITIZED)
    GTEST_SKIP() << "sanitizer builds are many times larger and never shipped";
  std::set<std::string> kinds;
  std::istringstream list(TINYTUNES_ASSET_KINDS);
  for (std::string kind; std::getline(list, kind, ',');) kinds.insert("." + kind);
  uintmax_t assets = 0;
  for (const fs::path& file : builtFiles())
    if (kinds.count(file.extension().string())) assets += fs::file_size(file);
  const uintmax_t program = fs::file_size(TINYTUNES_STRIPPED_PROGRAM);
  std::cout << "installed size: program " << program << " bytes, included files " << assets
            << " bytes, total " << program + assets << " bytes\n";
  RecordProperty("installed_bytes", std::to_string(program + assets));
  EXPECT_GT(assets, 0u);
  EXPECT_LT(program + assets, kMaxInstalledBytes);
}

}  // namespace
}  // namespace tt::platform
