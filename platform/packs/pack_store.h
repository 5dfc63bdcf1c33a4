// The packs on the device: root/sound/<code>/, each either wholly there,
// verified, or not there at all.
//
// An install checks the archive's size and SHA-256 before reading it, then
// unpacks it into root/sound/.stage-<code>/ (regular files and folders only,
// names checked, counts and bytes capped), syncs every file, writes the
// marker last, and renames the staged folder into place. A pack already
// there is first renamed to .old-<code> and removed afterwards. recover(),
// run at start-up, finishes or undoes whatever an interrupted install left:
// the device then holds the old pack or the new one, never a mix.
//
// No walk of the pack folders follows a link: root/sound or a pack folder
// that is a link is not ours, and is removed as a link (its target is never
// touched) before anything is installed there.
//
// Not thread-safe: one thread installs; isReady() may run on another, as it
// only tests for the marker, which appears by one rename.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "platform/packs/pack_index.h"

namespace tt::packs {

struct InstallLimits {
  uint64_t max_entries = 256;                // files and folders in one archive
  uint64_t max_bytes = 64ull << 20;          // unpacked bytes of one archive
  uint64_t max_archive_bytes = 64ull << 20;  // the download itself
  // Free bytes an install leaves for the saved files, as the outbox does.
  uint64_t reserve_bytes = Files::kSaveReserveBytes;
};

enum class InstallResult {
  ok,
  bad_size,       // the archive is not the size the index gives
  bad_checksum,   // its SHA-256 differs
  bad_archive,    // not a readable tar (truncated, corrupt, another format)
  refused_entry,  // a link, a device, an absolute or ".." name
  too_many_entries,
  too_large,
  incomplete,  // no sounds.json, or one naming a sound the pack lacks
  no_room,     // the pack would take the room the saved files need
  io_error,
  cancelled,
};
std::string_view describe(InstallResult r);

class PackStore {
 public:
  // The file written last into a complete pack; its presence is readiness.
  static constexpr std::string_view kMarker = ".complete";

  explicit PackStore(std::filesystem::path root);

  // Removes staging leftovers and restores or drops a replaced pack.
  void recover();
  bool isReady(std::string_view path) const;

  // The version of the newest pack index the client accepted, kept across
  // runs beside the saved settings (root/kIndexVersionFile); 0 when none was.
  static constexpr std::string_view kIndexVersionFile = "pack_index.version";
  uint64_t newestIndex() const;
  // Keeps `version` as the newest, synced; false when it cannot be written.
  bool keepNewestIndex(uint64_t version);

  // `cancel`, when set, is polled between entries. `detail` gets the reason
  // of a failure (for the debug log).
  InstallResult install(const IndexEntry& entry, std::string_view archive,
                        const InstallLimits& limits, const std::atomic<bool>* cancel,
                        std::string& detail);

  // Test seam: called with 1, 2, ... at each step of an install that changes
  // the disk (each file written, the marker, each rename), so a test can stop
  // the process at every one of them.
  using StepProbe = void (*)(int step);
  void setStepProbe(StepProbe probe) { probe_ = probe; }

  // Test seam: the free bytes of the disk holding `folder` (nullopt:
  // unknown, which does not stop an install).
  using FreeSpace = std::optional<uint64_t> (*)(const std::filesystem::path& folder);
  void setFreeSpace(FreeSpace free_space) { free_space_ = free_space; }

  const std::filesystem::path& folder() const { return folder_; }

 private:
  InstallResult unpack(std::string_view archive, const std::filesystem::path& stage,
                       const InstallLimits& limits, const std::atomic<bool>* cancel,
                       std::string& detail);
  void step();
  // Makes root/sound a folder of our own (a link or a file there is
  // removed, never followed); false when it cannot be made.
  bool ownFolder();
  bool roomFor(const std::filesystem::path& folder, uint64_t bytes, uint64_t reserve) const;

  std::filesystem::path folder_;  // root/sound
  StepProbe probe_ = nullptr;
  FreeSpace free_space_ = nullptr;
  int steps_ = 0;
};

}  // namespace tt::packs
