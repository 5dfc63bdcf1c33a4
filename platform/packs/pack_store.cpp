#include "platform/packs/pack_store.h"

#include "engine/json_depth.h"
#include "platform/packs/lazy_libraries.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace tt::packs {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kStagePrefix = ".stage-";
constexpr std::string_view kOldPrefix = ".old-";
// The name the index version is written under before the rename that puts
// it in place.
constexpr std::string_view kIndexVersionNext = ".next";

// The manifest every pack carries: name -> {"path", "length"}, as the
// included sounds' own.
constexpr std::string_view kManifest = "sounds.json";
constexpr uint64_t kMaxManifestBytes = 1 << 20;
// What a file or folder takes on the disk besides its bytes: one block.
constexpr uint64_t kEntryOverhead = 4096;

// Entry names: relative, plain components of safe characters; none may
// start with '.', so no "..", no hidden file and no forged marker. A
// leading "./" (tar -C dir .) is dropped.
std::optional<std::string> safeEntryName(std::string_view name) {
  while (name.starts_with("./")) name.remove_prefix(2);
  while (name.ends_with('/')) name.remove_suffix(1);
  if (name.empty() || name.size() > 200 || name.front() == '/') return std::nullopt;
  size_t start = 0;
  // Walks the components, the last one included: in "fx/a.ogg" (8 characters) they end at 2 and at
  // 8, then start becomes 9 and the loop stops. An empty component, as in "a//b", is refused.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part.front() == '.') return std::nullopt;
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
        return std::nullopt;
    start = end + 1;
  }
  return std::string(name);
}

// Syncing a folder makes the names created or renamed in it durable; syncing a file covers its
// contents but not necessarily its name. Callers therefore need both.
bool syncPath(const fs::path& path, bool directory) {
  const int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool writeSynced(const fs::path& path, std::string_view bytes) {
  // O_EXCL makes an existing file an error instead of overwriting it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  // write() may take fewer bytes than asked, so the loop goes on from `done`. An interrupted call
  // is retried, and a return of 0 counts as failure, so the loop cannot spin.
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // close() stands first so that the descriptor is released after a failed write too, and its own
  // error still counts.
  return ::close(fd) == 0 && ok;
}

// Removes what is at `path`: a link itself (its target is never touched),
// a file, or a folder with all it holds (links inside it likewise).
void removeAll(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// What is at `path`, a link not followed.
fs::file_status entryStatus(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec);
}

std::optional<uint64_t> diskFree(const fs::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

// The staged pack holds its manifest, and every sound the manifest names;
// else why not.
std::string missingFromPack(const fs::path& stage) {
  const fs::path manifest = stage / kManifest;
  std::error_code ec;
  if (!fs::is_regular_file(entryStatus(manifest)) ||
      fs::file_size(manifest, ec) > kMaxManifestBytes || ec)
    return "no " + std::string(kManifest);
  std::ifstream in(manifest, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json doc = parseBoundedJson(text);
  if (!doc.is_object() || doc.empty()) return std::string(kManifest) + " lists no sounds";
  for (const auto& [name, sound] : doc.items()) {
    const auto path = sound.is_object() ? sound.find("path") : sound.end();
    const std::optional<std::string> file = path != sound.end() && path->is_string()
                                                ? safeEntryName(path->get_ref<const std::string&>())
                                                : std::nullopt;
    if (!file || !fs::is_regular_file(entryStatus(stage / *file)))
      return std::string(kManifest) + " names a sound the pack lacks: " + name.substr(0, 60);
  }
  return {};
}

// Uses archiveApi() untested: a handle exists only after unpack() has found the library loaded.
struct ReadCloser {
  void operator()(archive* a) const { archiveApi()->read_free(a); }
};
struct WriteCloser {
  void operator()(archive* a) const { archiveApi()->write_free(a); }
};

std::string hex(const Sha256& sum) {
  // libsodium also writes a terminating zero, so 32 bytes need 65 characters; pop_back() then
  // leaves the 64 digits.
  std::string out(sum.size() * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), sum.data(), sum.size());
  out.pop_back();
  return out;
}

}  // namespace

std::string_view describe(InstallResult r) {
  switch (r) {
    case InstallResult::ok:
      return "installed";
    case InstallResult::bad_size:
      return "archive size differs from the index";
    case InstallResult::bad_checksum:
      return "archive SHA-256 differs from the index";
    case InstallResult::bad_archive:
      return "archive cannot be read";
    case InstallResult::refused_entry:
      return "archive holds a refused entry";
    case InstallResult::too_many_entries:
      return "archive holds too many entries";
    case InstallResult::too_large:
      return "archive unpacks too large";
    case InstallResult::incomplete:
      return "archive lacks what a pack holds";
    case InstallResult::no_room:
      return "too little free space: the saved files keep their room";
    case InstallResult::io_error:
      return "cannot write the pack";
    case InstallResult::cancelled:
      return "cancelled";
  }
  return "?";
}

// Without the folder name's trailing slash, which would make every look at
// the folder itself follow a link there.
PackStore::PackStore(fs::path root)
    : folder_(std::move(root) / kPackFolder.substr(0, kPackFolder.size() - 1)) {}

bool PackStore::isReady(std::string_view path) const {
  const std::optional<std::string_view> code = packCode(path);
  if (!code) return false;
  // Each step of the path a real folder, the marker a real file: a link is
  // nothing of ours.
  return fs::is_directory(entryStatus(folder_)) && fs::is_directory(entryStatus(folder_ / *code)) &&
         fs::is_regular_file(entryStatus(folder_ / *code / kMarker));
}

bool PackStore::ownFolder() {
  const fs::file_status status = entryStatus(folder_);
  if (fs::is_directory(status)) return true;
  if (fs::exists(status)) removeAll(folder_);  // a link or a file: not ours
  std::error_code ec;
  fs::create_directories(folder_, ec);
  return fs::is_directory(entryStatus(folder_));
}

bool PackStore::roomFor(const fs::path& folder, uint64_t bytes, uint64_t reserve) const {
  const std::optional<uint64_t> free = free_space_ ? free_space_(folder) : diskFree(folder);
  return !free || *free >= reserve + bytes;
}

uint64_t PackStore::newestIndex() const {
  const fs::path file = folder_.parent_path() / kIndexVersionFile;
  std::error_code ec;
  if (!fs::is_regular_file(entryStatus(file)) || fs::file_size(file, ec) > 20 || ec) return 0;
  std::ifstream in(file);
  uint64_t version = 0;
  return in >> version ? version : 0;
}

bool PackStore::keepNewestIndex(uint64_t version) {
  const fs::path file = folder_.parent_path() / kIndexVersionFile;
  fs::path next = file;
  next += kIndexVersionNext;
  removeAll(next);  // a killed run's, or a link: never written through
  std::error_code ec;
  if (!writeSynced(next, std::to_string(version) + "\n")) return false;
  fs::rename(next, file, ec);  // a link in the file's place is replaced
  return !ec && syncPath(folder_.parent_path(), true);
}

void PackStore::recover() {
  const fs::file_status own = entryStatus(folder_);
  if (!fs::exists(own)) return;
  if (!fs::is_directory(own)) {
    // A link (whatever it points at is someone else's) or a file: removed
    // itself; the next install makes the folder.
    removeAll(folder_);
    return;
  }
  std::error_code ec;
  std::vector<fs::path> entries;
  for (const fs::directory_entry& d : fs::directory_iterator(folder_, ec))
    entries.push_back(d.path());
  for (const fs::path& p : entries) {
    const std::string name = p.filename().string();
    const bool link = fs::is_symlink(entryStatus(p));
    if (name.starts_with(kStagePrefix)) {
      removeAll(p);
    } else if (name.starts_with(kOldPrefix)) {
      const std::string code = name.substr(kOldPrefix.size());
      const std::string path = std::string(kPackFolder) + code;
      if (!packCode(path) || link) {
        removeAll(p);
      } else if (isReady(path)) {
        removeAll(p);  // the new pack made it; the old one goes
      } else {
        // Killed between the two renames: the old pack comes back.
        removeAll(folder_ / code);
        fs::rename(p, folder_ / code, ec);
      }
    } else if (packCode(std::string(kPackFolder) + name) &&
               !isReady(std::string(kPackFolder) + name)) {
      removeAll(p);  // never made by an install (a link among them); not a pack
    }
  }
  syncPath(folder_, true);
}

void PackStore::step() {
  ++steps_;
  if (probe_) probe_(steps_);
}

InstallResult PackStore::install(const IndexEntry& entry, std::string_view archive,
                                 const InstallLimits& limits, const std::atomic<bool>* cancel,
                                 std::string& detail) {
  steps_ = 0;
  if (archive.size() != entry.size) {
    detail = "got " + std::to_string(archive.size()) + " bytes, index says " +
             std::to_string(entry.size);
    return InstallResult::bad_size;
  }
  Sha256 sum{};
  crypto_hash_sha256(sum.data(), reinterpret_cast<const unsigned char*>(archive.data()),
                     archive.size());
  if (sum != entry.sha256) {
    detail = "SHA-256 " + hex(sum) + ", index says " + hex(entry.sha256);
    return InstallResult::bad_checksum;
  }

  const std::string code(entry.path.code());
  const fs::path stage = folder_ / (std::string(kStagePrefix) + code);
  const fs::path target = folder_ / code;
  const fs::path old = folder_ / (std::string(kOldPrefix) + code);
  std::error_code ec;
  if (!ownFolder()) {
    detail = "cannot make the folder " + folder_.string();
    return InstallResult::io_error;
  }
  removeAll(stage);
  fs::create_directories(stage, ec);
  if (ec) {
    detail = "cannot create " + stage.string() + ": " + ec.message();
    return InstallResult::io_error;
  }
  InstallResult r = unpack(archive, stage, limits, cancel, detail);
  if (r == InstallResult::ok) {
    detail = missingFromPack(stage);
    if (!detail.empty()) r = InstallResult::incomplete;
  }
  if (r == InstallResult::ok && !roomFor(stage, kEntryOverhead, limits.reserve_bytes)) {
    detail = "no room for the marker";
    r = InstallResult::no_room;
  }
  if (r == InstallResult::ok) {
    const bool marked = writeSynced(stage / kMarker, hex(sum) + "\n") && syncPath(stage, true) &&
                        syncPath(folder_, true);
    if (!marked) {
      detail = "cannot write the marker in " + stage.string() + ": " + std::strerror(errno);
      r = InstallResult::io_error;
    }
  }
  if (r != InstallResult::ok) {
    removeAll(stage);
    return r;
  }
  step();
  if (fs::exists(entryStatus(target))) {
    removeAll(old);
    fs::rename(target, old, ec);
    syncPath(folder_, true);
    step();
  }
  if (!ec) fs::rename(stage, target, ec);
  if (ec) {
    detail = "cannot move " + stage.string() + " into place: " + ec.message();
    removeAll(stage);
    recover();
    return InstallResult::io_error;
  }
  syncPath(folder_, true);
  step();
  removeAll(old);
  return InstallResult::ok;
}

InstallResult PackStore::unpack(std::string_view bytes, const fs::path& stage,
                                const InstallLimits& limits, const std::atomic<bool>* cancel,
                                std::string& detail) {
  const ArchiveApi* lib = archiveApi();  // loaded at the first install
  if (!lib) {
    detail = "libarchive cannot be loaded";
    return InstallResult::io_error;
  }
  std::unique_ptr<archive, ReadCloser> in(lib->read_new());
  std::unique_ptr<archive, WriteCloser> out(lib->write_disk_new());
  if (!in || !out) return InstallResult::io_error;
  lib->read_support_filter_gzip(in.get());
  lib->read_support_filter_zstd(in.get());
  lib->read_support_format_tar(in.get());
  // Entry names are checked above and made absolute under the staging folder,
  // which NOABSOLUTEPATHS would refuse; that check is made on the archive's
  // own name instead (safeEntryName). The other guards stay on as a second
  // line: no ".." and no writing through a symlink.
  lib->write_disk_set_options(out.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                             ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                             ARCHIVE_EXTRACT_NO_OVERWRITE);
  if (lib->read_open_memory(in.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    detail = lib->error_string(in.get()) ? lib->error_string(in.get()) : "not an archive";
    return InstallResult::bad_archive;
  }

  std::vector<fs::path> written;
  uint64_t entries = 0;
  uint64_t total = 0;
  archive_entry* e = nullptr;
  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return InstallResult::cancelled;
    const int h = lib->read_next_header(in.get(), &e);
    if (h == ARCHIVE_EOF) break;
    if (h != ARCHIVE_OK) {
      detail = lib->error_string(in.get()) ? lib->error_string(in.get()) : "bad header";
      return InstallResult::bad_archive;
    }
    const char* raw_name = lib->entry_pathname(e);
    const std::optional<std::string> name = safeEntryName(raw_name ? raw_name : "");
    const mode_t type = lib->entry_filetype(e);
    if (!name || lib->entry_hardlink(e) || lib->entry_symlink(e) ||
        (type != AE_IFREG && type != AE_IFDIR)) {
      detail = std::string("refused entry \"") + (raw_name ? raw_name : "") + "\"";
      return InstallResult::refused_entry;
    }
    if (++entries > limits.max_entries) {
      detail = "more than " + std::to_string(limits.max_entries) + " entries";
      return InstallResult::too_many_entries;
    }
    const int64_t size = lib->entry_size(e);
    if (size < 0 || total + static_cast<uint64_t>(size) > limits.max_bytes) {
      detail = "more than " + std::to_string(limits.max_bytes) + " bytes unpacked";
      return InstallResult::too_large;
    }
    if (!roomFor(stage, static_cast<uint64_t>(size) + kEntryOverhead, limits.reserve_bytes)) {
      detail = "no room for " + *name + " beside the saved files' reserve";
      return InstallResult::no_room;
    }
    const fs::path dest = stage / *name;
    lib->entry_set_pathname(e, dest.c_str());
    lib->entry_set_perm(e, type == AE_IFDIR ? 0755 : 0644);
    if (lib->write_header(out.get(), e) != ARCHIVE_OK) {
      detail = lib->error_string(out.get()) ? lib->error_string(out.get()) : "write failed";
      return InstallResult::io_error;
    }
    const void* block = nullptr;
    size_t block_size = 0;
    la_int64_t offset = 0;
    int d = ARCHIVE_OK;
    while ((d = lib->read_data_block(in.get(), &block, &block_size, &offset)) == ARCHIVE_OK) {
      total += block_size;
      if (total > limits.max_bytes) {
        detail = "more than " + std::to_string(limits.max_bytes) + " bytes unpacked";
        return InstallResult::too_large;
      }
      if (lib->write_data_block(out.get(), block, block_size, offset) != ARCHIVE_OK) {
        detail = lib->error_string(out.get()) ? lib->error_string(out.get()) : "write failed";
        return InstallResult::io_error;
      }
    }
    if (d != ARCHIVE_EOF) {
      detail = lib->error_string(in.get()) ? lib->error_string(in.get()) : "bad data";
      return InstallResult::bad_archive;
    }
    if (lib->write_finish_entry(out.get()) != ARCHIVE_OK) {
      detail = lib->error_string(out.get()) ? lib->error_string(out.get()) : "write failed";
      return InstallResult::io_error;
    }
    written.push_back(dest);
    step();
  }
  if (lib->write_close(out.get()) != ARCHIVE_OK) return InstallResult::io_error;
  // Data before the marker: every file and folder reaches the disk first.
  for (const fs::path& p : written) {
    std::error_code ec;
    if (!syncPath(p, fs::is_directory(p, ec))) {
      detail = "cannot sync " + p.string() + ": " + std::strerror(errno);
      return InstallResult::io_error;
    }
  }
  return InstallResult::ok;
}

}  // namespace tt::packs
