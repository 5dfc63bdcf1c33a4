// Storage of the app's own data folder, as the engine sees it.
#pragma once

#include "engine/mac.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

// Paths are relative to the data folder and '/'-separated. Implementations
// refuse any path that fails isSafeRelativePath.
class Files {
 public:
  virtual ~Files() = default;

  // Whole file; nullopt if missing, unreadable or the path is invalid.
  virtual std::optional<std::string> read(std::string_view path) = 0;
  // Atomic replace: a reader sees the old or the new bytes, never a mix.
  // Creates missing folders; false on failure, with the old file untouched.
  virtual bool write(std::string_view path, std::string_view bytes) = 0;
  // Adds bytes at the end of the file, creating it (and missing folders)
  // when there is none. Not atomic: a crash may leave part of the bytes, so
  // it is for logs whose reader drops a torn last line. False on failure.
  // This fallback replaces the whole file; backends append in place.
  virtual bool append(std::string_view path, std::string_view bytes) {
    std::string text = read(path).value_or(std::string());
    text.append(bytes);
    return write(path, text);
  }
  // True when a regular file is at path.
  virtual bool exists(std::string_view path) = 0;
  // True when no file is left at path (also when there was none).
  virtual bool remove(std::string_view path) = 0;
  // A MAC keyed by `secret`, for files that must not be edited outside the
  // app; null when the platform has none (protected storage then refuses
  // to save or load).
  virtual std::unique_ptr<Mac> mac(std::string_view /*secret*/) { return nullptr; }
};

// A path that stays inside the data folder on every platform: not empty, not
// absolute, no empty, "." or ".." segments, no backslash, colon or NUL.
inline bool isSafeRelativePath(std::string_view path) {
  if (path.empty()) return false;
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace tt
