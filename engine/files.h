// Storage of the app's own data folder, as the engine sees it.
#pragma once

#include "engine/mac.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

// What a read found.
enum class ReadStatus {
  kOk,
  kMissing,  // nothing there, or the path is invalid
  // Something that is not a regular file (a link, a pipe, a folder, a
  // device), or a file too large to be one of ours: damaged content.
  kDamaged,
  // A file that is there but could not be read (permission, I/O error).
  // The backend then refuses to replace, append to, move or remove it for
  // the rest of its life, so a save never overwrites what it could not read.
  kUnreadable,
};

struct FileRead {
  ReadStatus status = ReadStatus::kMissing;
  std::string bytes;   // the whole file when kOk
  std::string reason;  // why not, for a debug line
};

// Paths are relative to the data folder and '/'-separated. Implementations
// refuse any path that fails isSafeRelativePath.
class Files {
 public:
  virtual ~Files() = default;

  // Whole file; nullopt if missing, unreadable or the path is invalid.
  virtual std::optional<std::string> read(std::string_view path) = 0;
  // Whole file, or why not. This fallback knows only "missing".
  virtual FileRead readFile(std::string_view path) {
    std::optional<std::string> bytes = read(path);
    if (!bytes) return {ReadStatus::kMissing, {}, "missing"};
    return {ReadStatus::kOk, std::move(*bytes), {}};
  }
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
  // Drops the first `bytes` bytes of a log without room for a copy (all of
  // it when it is shorter). Not atomic: a crash may leave a line twice or
  // torn where the kept part was moving, which a log's reader drops.
  // This fallback replaces the whole file; backends shift it in place.
  virtual bool dropFront(std::string_view path, size_t bytes) {
    const std::optional<std::string> text = read(path);
    if (!text) return false;
    return write(path, bytes < text->size() ? std::string_view(*text).substr(bytes) : "");
  }
  // Moves a damaged file to `path` + kDamagedSuffix, replacing the one kept
  // there before, so support can look at the last one. False when nothing
  // was moved.
  virtual bool keepAside(std::string_view path) {
    const std::optional<std::string> text = read(path);
    return text && write(std::string(path) + std::string(kDamagedSuffix), *text) && remove(path);
  }
  // Bytes the app may still write to its folder; nullopt when unknown.
  virtual std::optional<uint64_t> freeBytes() { return std::nullopt; }
  // True when a regular file is at path.
  virtual bool exists(std::string_view path) = 0;
  // True when no file is left at path (also when there was none).
  virtual bool remove(std::string_view path) = 0;
  // A MAC keyed by `secret`, for files that must not be edited outside the
  // app; null when the platform has none (protected storage then refuses
  // to save or load).
  virtual std::unique_ptr<Mac> mac(std::string_view /*secret*/) { return nullptr; }

  static constexpr std::string_view kDamagedSuffix = ".damaged";
  // Free bytes kept for the saved maps: a log or a download that would leave
  // less does not write.
  static constexpr uint64_t kSaveReserveBytes = 64 * 1024;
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
