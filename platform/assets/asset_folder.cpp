#include "platform/assets/asset_folder.h"

#include "engine/files.h"
#include "platform/assets/image_decode.h"
#include "platform/assets/regular_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace tt::platform {

namespace {
constexpr std::string_view kManifest = "images.json";
// Included files are small; anything larger is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;
}  // namespace

AssetFolder::AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> AssetFolder::readAsset(std::string_view path) const {
  if (root_.empty() || !isSafeRelativePath(path)) return std::nullopt;
  // A pipe or a folder where a file should be is refused, never waited on.
  return readRegularFile(root_ / std::filesystem::path(path), kMaxFileBytes).bytes;
}

std::optional<ImageDesc> AssetFolder::loadImage(std::string_view path) {
  const std::optional<std::string> bytes = readAsset(path);
  if (!bytes) return std::nullopt;
  const ImageManifest& images = manifest();
  const auto it = images.find(path);
  const ImageInfo info = it != images.end() ? it->second : ImageInfo{};
  std::optional<ImageDesc> desc;
  if (scale_ > 1) desc = loadDenser(path, *bytes, info);
  if (!desc) {
    std::optional<Picture> picture = decodePicture(*bytes);
    if (!picture) return std::nullopt;
    desc = splitStrip(picture->width, picture->height, info.frames, std::move(picture->rgba));
    if (!desc) return std::nullopt;
  }
  desc->origin_x = info.origin_x;
  desc->origin_y = info.origin_y;
  return desc;
}

std::optional<ImageDesc> AssetFolder::loadDenser(std::string_view path, std::string_view plain,
                                                 const ImageInfo& info) {
  int unit_w = 0, unit_h = 0;
  if (!pngSize(plain, unit_w, unit_h) || unit_w % info.frames != 0) return std::nullopt;
  scaled_path_.assign("x").append(std::to_string(scale_)).append("/").append(path);
  const std::optional<std::string> bytes = readAsset(scaled_path_);
  if (!bytes) return std::nullopt;
  std::optional<Picture> picture = decodePicture(*bytes);
  if (!picture) return std::nullopt;
  std::optional<ImageDesc> desc = splitStrip(picture->width, picture->height, info.frames,
                                             std::move(picture->rgba), /*with_mask=*/false);
  if (!desc) return std::nullopt;
  desc->pixel_w = desc->width;
  desc->pixel_h = desc->height;
  desc->width = unit_w / info.frames;
  desc->height = unit_h;
  // The mask is the 1x picture's, pixel for unit. A picture whose every
  // denser pixel is covered covers every 1x pixel too: no mask to read.
  bool covered = true;
  for (size_t a = 3; a < desc->rgba.size() && covered; a += 4) covered = desc->rgba[a] == 255;
  if (!covered) {
    std::optional<Picture> one = decodePicture(plain);
    if (!one) return std::nullopt;
    std::optional<ImageDesc> shape =
        splitStrip(one->width, one->height, info.frames, std::move(one->rgba));
    if (!shape) return std::nullopt;
    desc->mask = std::move(shape->mask);
  }
  return desc;
}

void AssetFolder::choosePictureScale(double pixels_per_unit) {
  scale_ = 1;
  // A hair over a whole ratio (rounding in a window's size) needs no more.
  const double wanted = std::ceil(pixels_per_unit - 1e-3);
  for (int scale = 2; scale <= wanted; ++scale) {
    std::error_code ec;
    if (root_.empty() || !std::filesystem::is_directory(root_ / ("x" + std::to_string(scale)), ec))
      break;
    scale_ = scale;
  }
}

double pixelsPerUnit(int window_w, int window_h) {
  if (window_w < 1 || window_h < 1) return 1;
  return std::min(window_w / 1024.0, window_h / 575.0);
}

const ImageManifest& AssetFolder::manifest() {
  if (!manifest_) {
    const std::optional<std::string> text = readAsset(kManifest);
    manifest_ = text ? parseImageManifest(*text) : ImageManifest{};
  }
  return *manifest_;
}

namespace {

// The first of ../NAME (build tree), ../share/tinytunes/NAME (installed) and
// ../../NAME (programs one folder deeper in the build tree) beside `exe`
// that holds `marker`.
std::filesystem::path shippedDirNextTo(const std::filesystem::path& exe, std::string_view name,
                                       std::string_view marker) {
  const std::filesystem::path dir = exe.parent_path();
  for (const char* relative : {"..", "../share/tinytunes", "../.."}) {
    // Lexically: `exe` is a real path already, and on disk "a/.." fails
    // when a is missing.
    const std::filesystem::path candidate = (dir / relative / name).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate / marker, ec)) return candidate;
  }
  return {};
}

std::filesystem::path thisProgram() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace

std::filesystem::path assetsDirNextTo(const std::filesystem::path& exe) {
  return shippedDirNextTo(exe, "assets", kManifest);
}

std::filesystem::path defaultAssetsDir() {
  const std::filesystem::path exe = thisProgram();
  return exe.empty() ? exe : assetsDirNextTo(exe);
}

std::filesystem::path packsDirNextTo(const std::filesystem::path& exe) {
  return shippedDirNextTo(exe, "packs", "index.json");
}

std::filesystem::path defaultPacksDir() {
  const std::filesystem::path exe = thisProgram();
  return exe.empty() ? exe : packsDirNextTo(exe);
}

}  // namespace tt::platform
