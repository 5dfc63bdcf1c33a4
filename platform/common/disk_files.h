// Files backed by a folder on the local disk (POSIX).
//
// Inside the folder nothing follows a link: every folder of a path is opened
// segment by segment without following one, and files are opened without
// following one and without blocking (a pipe in place of a file must not
// hang the start), then checked to be regular files with one name (a hard
// link is another file's name: damaged content, never read or appended
// to). So no read or write leaves the data folder, whatever links are in it. The folder itself may
// be a link: that is the user's choice.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/files.h"

namespace tt::platform {

// Per-user data folder: $XDG_DATA_HOME/tinytunes, else
// $HOME/.local/share/tinytunes, else ./tinytunes-data.
std::filesystem::path defaultDataDir();

// True for the name of a temporary file a write leaves behind when it is
// killed: "<name>.tmp-" and 32 hex digits (or, from older builds, the
// process id and a counter, "<name>.tmp-123-4").
bool isLeftoverTempName(std::string_view file_name);

// Not thread-safe: one owner uses it, one program per data folder.
class DiskFiles final : public Files {
 public:
  using WriteObserver = std::function<void(std::string_view path)>;

  // Creates the root folder if missing (when that fails, writes fail later)
  // and removes the temporary files earlier runs left in it and its
  // folders when they were killed during a write.
  explicit DiskFiles(std::filesystem::path root);
  // Waits for the writes still behind (syncBehind).
  ~DiskFiles() override;
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

  // From now on a write() hands its temporary file, once its bytes are in,
  // to a thread of this object's own, which syncs it, renames it over the
  // target and syncs the folder, one write after another in the order they
  // came: as safe as before on a crash, but the caller's thread waits for
  // no disk (a game's first start syncs a dozen times before its first
  // frame). write() then reports only what went wrong up to the temporary
  // file; a later failure leaves the old file and prints the one warning.
  // Any other access to a path with a write still behind, or to a folder of
  // one or a file in it, waits for it. Not while a fault is injected. For
  // one owner's files: another reader of the folder may see a file before
  // its last write lands.
  void syncBehind();

  std::optional<std::string> read(std::string_view path) override;
  FileRead readFile(std::string_view path) override;
  // Writes a temporary file with a name no other run uses next to the
  // target, syncs it, renames it over the target (a link or pipe there is
  // replaced, not followed; a folder there is removed first, links in it
  // removed themselves) and syncs the folder. The first failure prints
  // one warning.
  bool write(std::string_view path, std::string_view bytes) override;
  // Appends in place, unsynced: a log's line costs one write, not a copy of
  // the log. A failed append is cut back off, so the file never ends in part
  // of it. Fails on a link, a file with more than one name, or anything but
  // a regular file. Not reported to
  // the write observer: a log's writer traces its own entries.
  bool append(std::string_view path, std::string_view bytes) override;
  // Shifts the kept tail to the front, truncates and syncs; needs no free
  // space. Reported to the write observer, as a rewrite.
  bool dropFront(std::string_view path, size_t bytes) override;
  bool keepAside(std::string_view path) override;
  std::optional<uint64_t> freeBytes() override;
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
  // Fault injection for tests: a disk with this many bytes free (nullopt:
  // the real one). New bytes (appends, temporary files) use it up and fail
  // with ENOSPC past it, after writing what fits; files shrunk, replaced or
  // removed give their bytes back. freeBytes() reports it.
  void setSimulatedFreeSpace(std::optional<uint64_t> bytes) { simulatedFree_ = bytes; }
  // Fault injection for tests: reads of `path` fail with `error` (EIO,
  // EACCES: the tests run as root, which no permission stops) once it is
  // open, as a bad disk or another user's file would make them.
  void setReadError(std::string_view path, int error) { readErrors_[std::string(path)] = error; }

 private:
  bool fail(const std::string& reason);
  bool held(std::string_view path) const { return held_.find(path) != held_.end(); }
  // Writes all of `bytes` at the descriptor's position, drawing on the
  // simulated free space when set.
  bool writeNew(int fd, std::string_view bytes);
  void giveBack(uint64_t bytes);
  void removeLeftoverTemps();
  // The writes behind, their thread and the paths they will replace.
  struct Behind;
  // Waits until no write behind touches `path` (itself, unless
  // `same_is_fine`, a folder of it or a file in it).
  void waitBehind(std::string_view path, bool same_is_fine = false);

  std::filesystem::path root_;
  WriteObserver observer_;
  std::set<std::string, std::less<>> held_;  // read failed: never replaced this run
  std::optional<uint64_t> simulatedFree_;
  std::map<std::string, int, std::less<>> readErrors_;
  std::atomic<bool> warned_ = false;  // also set by the writes' thread
  bool failAfterTempWrite_ = false;
  std::unique_ptr<Behind> behind_;
};

}  // namespace tt::platform
