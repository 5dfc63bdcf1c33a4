#include "platform/services/melody_shelf.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tt::services {

namespace {

using Status = ShelfResult::Status;

class DataFolderShelf final : public MelodyShelf {
 public:
  explicit DataFolderShelf(Files& files) : files_(files) {}

  ShelfResult keep(std::string_view stem, std::string_view bytes) override {
    for (int n = 1; n <= kMaxShelfNames; ++n) {
      const std::string path = std::string(kMelodiesFolder) + "/" + shelfFileName(stem, n);
      if (files_.exists(path)) continue;
      // A write is atomic (a temporary name, then a rename): a failure
      // leaves nothing.
      if (files_.write(path, bytes)) return {Status::kKept, path};
      const std::optional<uint64_t> free = files_.freeBytes();
      return {free && *free < bytes.size() ? Status::kNoRoom : Status::kNoFolder, {}};
    }
    return {Status::kNoFolder, {}};
  }

 private:
  Files& files_;
};

#ifndef __EMSCRIPTEN__

// A full disk (or quota) is the parent's to fix by making room; anything
// else is the folder's fault.
Status statusOfErrno(int err) {
  return err == ENOSPC || err == EDQUOT ? Status::kNoRoom : Status::kNoFolder;
}

std::string randomHex() {
  std::random_device device;
  std::array<char, 33> text{};
  for (size_t i = 0; i < 32; ++i) text[i] = "0123456789abcdef"[device() % 16];
  return text.data();
}

// Writes all of `bytes` to a new file at `path` and syncs it; errno on
// failure, the file then removed.
int writeNew(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

// Gives `from` the name `to` unless a file has it: 0, EEXIST, or errno.
int linkNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A hard link fails when the name is taken, so a file of the parent's is
  // never replaced; the temporary name goes after.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  const int err = errno;
  if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK) return err;
  // A file system without hard links (a FAT memory card): a rename that
  // refuses a taken name does the same.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  return errno;
}

class FolderShelf final : public MelodyShelf {
 public:
  explicit FolderShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}

  ShelfResult keep(std::string_view stem, std::string_view bytes) override {
    std::error_code ec;
    if (folder_.empty()) return {Status::kNoFolder, {}};
    std::filesystem::create_directories(folder_, ec);
    if (ec) return {statusOfErrno(ec.value()), {}};
    const std::filesystem::path temp = folder_ / ("." + std::string(stem) + ".tmp-" + randomHex());
    if (const int err = writeNew(temp, bytes)) return {statusOfErrno(err), {}};
    for (int n = 1; n <= kMaxShelfNames; ++n) {
      const std::filesystem::path target = folder_ / shelfFileName(stem, n);
      const int err = linkNoReplace(temp, target);
      if (err == EEXIST) continue;
      if (err != 0) break;
      syncFolder();
      return {Status::kKept, target.string()};
    }
    ::unlink(temp.c_str());
    return {Status::kNoFolder, {}};
  }

 private:
  void syncFolder() const {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  std::filesystem::path folder_;
};

// XDG_MUSIC_DIR="$HOME/Music" in user-dirs.dirs; empty when not there.
std::filesystem::path userDirsMusic(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path file =
      (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  constexpr std::string_view kKey = "XDG_MUSIC_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(kKey, 0) != 0 || line.size() < kKey.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (value.rfind("$HOME", 0) == 0) return home.string() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

#endif

}  // namespace

std::string shelfFileName(std::string_view stem, int n) {
  std::string name(stem);
  if (n > 1) name += " " + std::to_string(n);
  return name + ".ogg";
}

std::unique_ptr<MelodyShelf> dataFolderShelf(Files& files) {
  return std::make_unique<DataFolderShelf>(files);
}

#ifndef __EMSCRIPTEN__

std::unique_ptr<MelodyShelf> folderShelf(std::filesystem::path folder) {
  return std::make_unique<FolderShelf>(std::move(folder));
}

std::filesystem::path musicFolder() {
  const char* music = std::getenv("XDG_MUSIC_DIR");
  if (music && music[0] == '/') return std::filesystem::path(music) / "Tinytunes";
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  std::filesystem::path base = userDirsMusic(home);
  if (base.empty()) base = std::filesystem::path(home) / "Music";
  return base / "Tinytunes";
}

#else

namespace {

// The page's own JS: shares the file where the browser can share files
// (a phone's share sheet), else offers it as a download. 1 shared, 2
// downloaded, 0 neither could start.
// clang-format off
EM_JS(int, tt_keep_melody, (const char* name, const char* bytes, size_t size), {
  try {
    var file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name),
                        {type: "audio/ogg"});
    var download = function() {
      var url = URL.createObjectURL(file);
      var a = document.createElement("a");
      a.href = url;
      a.download = file.name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    };
    if (navigator.canShare && navigator.canShare({files: [file]})) {
      // Refused for want of a fresh tap (the render took a while): the
      // download still gets the file to the parent. A cancelled sheet is
      // the parent's choice.
      navigator.share({files: [file], title: file.name}).catch(function(e) {
        if (e.name !== "AbortError") download();
      });
      return 1;
    }
    download();
    return 2;
  } catch (e) {
    console.warn("tinytunes: melody not offered: " + e);
    return 0;
  }
});
// clang-format on

class BrowserShelf final : public MelodyShelf {
 public:
  ShelfResult keep(std::string_view stem, std::string_view bytes) override {
    const std::string name = shelfFileName(stem, 1);
    if (tt_keep_melody(name.c_str(), bytes.data(), bytes.size()) == 0)
      return {Status::kNoFolder, {}};
    return {Status::kKept, name};
  }
};

}  // namespace

std::unique_ptr<MelodyShelf> browserShelf() {
  return std::make_unique<BrowserShelf>();
}

#endif

}  // namespace tt::services
