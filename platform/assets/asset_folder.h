// The included files: read-only files shipped with the game, in one folder
// (build tree: build/<preset>/assets; installed: share/tinytunes/assets).
// Both the headless and the desktop platform read them through this class.
#pragma once

#include "engine/image.h"
#include "platform/assets/image_manifest.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tt::platform {

class AssetFolder {
 public:
  // An empty root holds no files.
  explicit AssetFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // Whole file; nullopt when missing, unreadable or the path is not a safe
  // relative path (isSafeRelativePath).
  std::optional<std::string> readAsset(std::string_view path) const;

  // Decoded, split into frames and given its origin as "images.json" says
  // (1 frame, origin 0, 0 when it does not list the image); nullopt when
  // missing, not an image, or its width does not divide into its frames.
  // At a picture scale above 1 the pixels come from "x<scale>/" + path when
  // the build drew the picture there (else from path itself); its size in
  // units, box and mask are always the 1x picture's, so layout and touches
  // do not depend on the screen.
  std::optional<ImageDesc> loadImage(std::string_view path);

  // The scale pictures load at: the built scale a screen of `pixels_per_unit`
  // needs (that ratio rounded up, at most the densest folder the root holds),
  // or 1.
  void choosePictureScale(double pixels_per_unit);
  int pictureScale() const { return scale_; }

 private:
  const ImageManifest& manifest();
  std::optional<ImageDesc> loadDenser(std::string_view path, std::string_view plain,
                                      const ImageInfo& info);

  std::filesystem::path root_;
  std::optional<ImageManifest> manifest_;  // read on the first image
  int scale_ = 1;
  std::string scaled_path_;  // "x<scale>/" + path, reused
};

// Window pixels a layout unit takes once the view is fitted to a window of
// w x h pixels shown as it is (not turned): the 1024 x 575 reference area
// fills the window's width or its height, whichever it reaches first.
double pixelsPerUnit(int window_w, int window_h);

// The included files of this program: the first of <exe dir>/../assets
// (build tree), <exe dir>/../share/tinytunes/assets (installed) and
// <exe dir>/../../assets (programs one folder deeper in the build tree) that
// holds "images.json"; empty when none does.
std::filesystem::path defaultAssetsDir();
// The same search next to a given program file.
std::filesystem::path assetsDirNextTo(const std::filesystem::path& exe);

// The build's own sound packs, found as the included files are, in a folder
// "packs" (build tree) or "share/tinytunes/packs" (installed) that holds
// "index.json"; empty when none does.
std::filesystem::path defaultPacksDir();
std::filesystem::path packsDirNextTo(const std::filesystem::path& exe);

}  // namespace tt::platform
