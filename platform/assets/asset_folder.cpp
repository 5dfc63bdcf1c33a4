#include "platform/assets/asset_folder.h"

#include "engine/files.h"
#include "platform/assets/image_decode.h"
#include "platform/assets/regular_file.h"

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
  std::optional<Picture> picture = decodePicture(*bytes);
  if (!picture) return std::nullopt;
  const ImageManifest& images = manifest();
  const auto it = images.find(path);
  const ImageInfo info = it != images.end() ? it->second : ImageInfo{};
  std::optional<ImageDesc> desc =
      splitStrip(picture->width, picture->height, info.frames, std::move(picture->rgba));
  if (!desc) return std::nullopt;
  desc->origin_x = info.origin_x;
  desc->origin_y = info.origin_y;
  return desc;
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
