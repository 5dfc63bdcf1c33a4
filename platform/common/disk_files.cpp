#include "platform/common/disk_files.h"

#include "platform/common/sodium_mac.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tt::platform {
namespace fs = std::filesystem;
namespace {

std::string errnoText() {
  return std::strerror(errno);
}

// Closes the descriptor on every path out of a scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so the caller sees the error close may report.
  bool close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes a rename in `folder` durable. Some file systems cannot sync a folder;
// the new file is in place by then, so a failure here is not reported.
void syncFolder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

fs::path tempPathFor(const fs::path& target) {
  static std::atomic<unsigned long long> counter{0};
  fs::path temp = target;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  return temp;
}

}  // namespace

fs::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tinytunes";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tinytunes";
  return fs::path("tinytunes-data");
}

DiskFiles::DiskFiles(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
}

std::optional<std::string> DiskFiles::read(std::string_view path) {
  if (!isSafeRelativePath(path)) return std::nullopt;
  Fd fd(::open((root_ / path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  std::string bytes;
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

bool DiskFiles::write(std::string_view path, std::string_view bytes) {
  if (!isSafeRelativePath(path)) return false;
  const fs::path target = root_ / path;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());

  const fs::path temp = tempPathFor(target);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return fail("cannot create " + temp.string() + ": " + errnoText());
  bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  std::string reason = written ? "" : errnoText();
  if (!fd.close() && written) {
    written = false;
    reason = errnoText();
  }
  if (!written) {
    fs::remove(temp, ec);
    return fail("cannot write " + temp.string() + ": " + reason);
  }
  if (failAfterTempWrite_) return false;

  fs::rename(temp, target, ec);
  if (ec) {
    reason = "cannot replace " + target.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return fail(reason);
  }
  syncFolder(target.parent_path());
  if (observer_) observer_(path);
  return true;
}

bool DiskFiles::append(std::string_view path, std::string_view bytes) {
  if (!isSafeRelativePath(path)) return false;
  const fs::path target = root_ / path;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  Fd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (fd.get() < 0) return fail("cannot open " + target.string() + ": " + errnoText());
  if (!writeAll(fd.get(), bytes) || !fd.close())
    return fail("cannot append to " + target.string() + ": " + errnoText());
  return true;
}

bool DiskFiles::exists(std::string_view path) {
  if (!isSafeRelativePath(path)) return false;
  std::error_code ec;
  return fs::is_regular_file(root_ / path, ec);
}

bool DiskFiles::remove(std::string_view path) {
  if (!isSafeRelativePath(path)) return false;
  const fs::path target = root_ / path;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (ec || status.type() == fs::file_type::directory) return false;
  fs::remove(target, ec);
  return !ec;
}

bool DiskFiles::fail(const std::string& reason) {
  if (!warned_) {
    warned_ = true;
    std::fprintf(stderr,
                 "tinytunes: cannot write to the data folder %s (%s); settings stay in memory "
                 "for this run\n",
                 root_.string().c_str(), reason.c_str());
  }
  return false;
}

std::unique_ptr<Mac> DiskFiles::mac(std::string_view secret) {
  return makeSodiumMac(secret);
}

}  // namespace tt::platform
