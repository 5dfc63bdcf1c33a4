// Files backed by a folder on the local disk (POSIX).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files.h"

namespace tt::platform {

// Per-user data folder: $XDG_DATA_HOME/tinytunes, else
// $HOME/.local/share/tinytunes, else ./tinytunes-data.
std::filesystem::path defaultDataDir();

// Not thread-safe: one owner uses it.
class DiskFiles final : public Files {
 public:
  using WriteObserver = std::function<void(std::string_view path)>;

  // Creates the root folder if missing; when that fails, writes fail later.
  explicit DiskFiles(std::filesystem::path root);

  std::optional<std::string> read(std::string_view path) override;
  // Writes a temporary file next to the target, syncs it, renames it over the
  // target and syncs the folder. The first failure prints one warning.
  bool write(std::string_view path, std::string_view bytes) override;
  // Appends in place, unsynced: a log's line costs one write, not a copy of
  // the log. Not reported to the write observer: a log's writer traces its
  // own entries.
  bool append(std::string_view path, std::string_view bytes) override;
  bool exists(std::string_view path) override;
  bool remove(std::string_view path) override;
  std::unique_ptr<Mac> mac(std::string_view secret) override;

  const std::filesystem::path& root() const { return root_; }

  // Called with the path after each successful write.
  void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

  // Fault injection for tests: write() returns false once the temporary file
  // is written and synced, before the rename, and leaves it behind as a crash
  // at that moment would.
  void setFailAfterTempWrite(bool fail) { failAfterTempWrite_ = fail; }

 private:
  bool fail(const std::string& reason);

  std::filesystem::path root_;
  WriteObserver observer_;
  bool warned_ = false;
  bool failAfterTempWrite_ = false;
};

}  // namespace tt::platform
