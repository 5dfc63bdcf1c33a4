// Where a kept melody goes: the one part of the melody service that
// differs between a desktop, a browser and a headless run.
#pragma once

#include "engine/files.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tt::services {

struct ShelfResult {
  enum class Status { kKept, kNoRoom, kNoFolder };
  Status status = Status::kNoFolder;
  std::string where;  // kKept: what the parent is told (a path, a file name)
};

class MelodyShelf {
 public:
  virtual ~MelodyShelf() = default;
  // Keeps `bytes` as a new file named from `stem` (no extension), never
  // replacing one: "<stem>.ogg", else "<stem> 2.ogg", "<stem> 3.ogg", ...
  // Nothing half-written is left when it fails.
  virtual ShelfResult keep(std::string_view stem, std::string_view bytes) = 0;
};

// The candidate file names for `stem`, n = 1, 2, ...
std::string shelfFileName(std::string_view stem, int n);
inline constexpr int kMaxShelfNames = 999;

// Headless runs: the data folder's melodies/, so tests and scripts can look.
std::unique_ptr<MelodyShelf> dataFolderShelf(Files& files);
inline constexpr std::string_view kMelodiesFolder = "melodies";

#ifndef __EMSCRIPTEN__
// The desktop: `folder`, created when missing (musicFolder()).
std::unique_ptr<MelodyShelf> folderShelf(std::filesystem::path folder);
// $XDG_MUSIC_DIR, else the XDG_MUSIC_DIR of user-dirs.dirs, else ~/Music;
// then its Tinytunes folder. Empty when there is no home either.
std::filesystem::path musicFolder();
#else
// The browser: the phone's share sheet where the page can share files,
// else a download.
std::unique_ptr<MelodyShelf> browserShelf();
#endif

}  // namespace tt::services
