#include "platform/common/disk_files.h"

#include "platform/common/sodium_mac.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tt::platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempRandomHex = 32;
// No file of ours comes near this; anything larger is not one.
constexpr off_t kMaxReadBytes = 64 << 20;
// Folders below the data folder searched for left-over temporary files.
constexpr int kMaxTempSearchDepth = 4;
// How deep a folder in a file's place is emptied before it is replaced.
constexpr int kMaxRemoveDepth = 16;
// Writes handed to the thread and not landed yet, each holding two open
// files: a burst past this waits for the disk.
constexpr size_t kMaxWritesBehind = 32;

// The default is read at the call, so ask before another system call can change errno.
std::string errnoText(int error = errno) {
  return std::strerror(error);
}

// Closes the descriptor on every path out of a scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  // The source is left with -1, so one object alone closes the descriptor.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so the caller sees the error close may report.
  bool close() {
    const int rc = ::close(fd_);
    // Cleared even when close fails, so the destructor does not close a number that may since
    // belong to another file.
    fd_ = -1;
    return rc == 0;
  }

 private:
  void reset() {
    if (fd_ < 0) return;
    const int saved = errno;  // a close on the way out keeps the error seen
    ::close(fd_);
    errno = saved;
    fd_ = -1;
  }
  int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal interrupted the call before anything was written; try again. Short writes are
    // handled by the loop, which drops what went in.
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 sets no errno, so one is supplied for the caller's message.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Opens a file of the data folder without blocking on a pipe and without
// following a link (ELOOP then).
constexpr int kOpenFlags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;

// O_NONBLOCK is wanted only while opening, so that a pipe cannot stall it; the reads and writes
// that follow expect a blocking descriptor.
bool blockingAgain(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

std::string_view leafOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder holding `path` inside `root`, each segment opened without
// following a link and, with `create`, made when missing. Invalid with errno
// set when a segment is missing, a link or not a folder.
Fd openFolderOf(const fs::path& root, std::string_view path, bool create) {
  // The root itself may be a link: O_NOFOLLOW applies only to the segments below it.
  Fd dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() && errno == ENOENT && create) {
    std::error_code ec;
    fs::create_directories(root, ec);
    dir = Fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  size_t start = 0;
  while (dir.valid()) {
    const size_t end = path.find('/', start);
    // The last segment is left to the caller: for "a/b/c.dat" this opens a, then b, and returns b.
    // A path without a slash returns the root.
    if (end == std::string_view::npos) break;
    const std::string segment(path.substr(start, end - start));
    constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Fd next(::openat(dir.get(), segment.c_str(), kFolderFlags));
    if (!next.valid() && errno == ENOENT && create) {
      // EEXIST means someone else made it since the open failed; the second open decides whether
      // it is a folder.
      if (::mkdirat(dir.get(), segment.c_str(), 0755) != 0 && errno != EEXIST) return Fd();
      next = Fd(::openat(dir.get(), segment.c_str(), kFolderFlags));
    }
    // Closes the parent but keeps errno, so when `next` is invalid the loop ends with the error of
    // its open intact.
    dir = std::move(next);
    start = end + 1;
  }
  return dir;
}

// Size of the regular file `name` in `dir`, 0 for anything else.
uint64_t sizeAt(int dir, const char* name) {
  struct stat info {};
  if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<uint64_t>(info.st_size);
}

// A file with more than one name may be someone else's file under ours:
// written through, it would change theirs.
bool foreign(const struct stat& info) {
  return info.st_nlink > 1;
}

// Removes the folder `name` in `dir` and all it holds; a link inside is
// removed itself, never followed. False when something was left.
bool removeFolderAt(int dir, const char* name, int depth = 0) {
  if (depth > kMaxRemoveDepth) return false;
  Fd folder(::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) return false;
  std::vector<std::string> names;
  {
    const int listed = ::dup(folder.get());
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
      if (listed >= 0) ::close(listed);
      return false;
    }
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view n = entry->d_name;
      if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(listing);
  }
  bool emptied = true;
  for (const std::string& n : names) {
    struct stat info {};
    const bool is_folder = ::fstatat(folder.get(), n.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISDIR(info.st_mode);
    emptied = (is_folder ? removeFolderAt(folder.get(), n.c_str(), depth + 1)
                         : ::unlinkat(folder.get(), n.c_str(), 0) == 0) &&
              emptied;
  }
  return emptied && ::unlinkat(dir, name, AT_REMOVEDIR) == 0;
}

// Clears the way for a rename onto `name` in `dir`: a folder there (which a
// rename cannot replace) is removed. Anything else is replaced by the rename.
void clearFolderAt(int dir, const char* name) {
  struct stat info {};
  if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
    removeFolderAt(dir, name);
}

// Makes a rename in the folder durable. Some file systems cannot sync a
// folder; the new file is in place by then, so a failure here is not
// reported.
void syncFolder(int dir) {
  ::fsync(dir);
}

// Random, so no later run can meet a name this one left behind (a process
// id repeats in a container). The clock and a counter stand in when the
// system has no randomness to give.
std::string tempSuffix() {
  // 16 bytes, written below as 32 hex digits, the length isLeftoverTempName looks for.
  unsigned char bytes[kTempRandomHex / 2] = {};
#ifdef __EMSCRIPTEN__
  const bool random = ::getentropy(bytes, sizeof bytes) == 0;  // the browser's crypto
#else
  const bool random =
      ::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bytes);
#endif
  if (!random) {
    // Static and atomic, so two calls in the same clock tick, even on two threads, still get
    // different names.
    static std::atomic<unsigned long long> counter{0};
    const unsigned long long mix[2] = {
        static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 40),
        ++counter};
    std::memcpy(bytes, mix, sizeof bytes);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string suffix(kTempMark);
  for (const unsigned char b : bytes) {
    // High half first: 0xa7 becomes "a7".
    suffix += kHex[b >> 4];
    suffix += kHex[b & 15];
  }
  return suffix;
}

FileRead missing(std::string reason) {
  return {ReadStatus::kMissing, {}, std::move(reason)};
}
FileRead damaged(std::string reason) {
  return {ReadStatus::kDamaged, {}, std::move(reason)};
}

// An open that failed on what is there, not on a missing file.
bool notAFile(int error) {
  // ELOOP, or EMLINK on some systems, is a link refused by O_NOFOLLOW; ENXIO can be a socket; the
  // other two are a folder where a file was wanted and a file where a folder was.
  return error == ELOOP || error == EMLINK || error == ENXIO || error == EISDIR || error == ENOTDIR;
}

// Whether `inner` is a path below the folder `outer`.
bool below(std::string_view outer, std::string_view inner) {
  return inner.size() > outer.size() && inner.substr(0, outer.size()) == outer &&
         inner[outer.size()] == '/';
}

}  // namespace

struct DiskFiles::Behind {
  // A temporary file with all its bytes, still to be synced and renamed.
  struct Job {
    Fd dir, file;
    std::string temp, leaf, target, path;
  };

  void run(DiskFiles& owner) {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stop || !jobs.empty(); });
      if (jobs.empty()) return;  // stopped, and every write landed
      Job& job = jobs.front();   // stays put while others are queued
      lock.unlock();
      land(owner, job);
      lock.lock();
      jobs.pop_front();
      changed.notify_all();
    }
  }

  // The second half of DiskFiles::write.
  static void land(DiskFiles& owner, Job& job) {
    bool synced = ::fsync(job.file.get()) == 0;
    std::string reason = synced ? "" : errnoText();
    if (!job.file.close() && synced) {
      synced = false;
      reason = errnoText();
    }
    if (!synced) {
      ::unlinkat(job.dir.get(), job.temp.c_str(), 0);
      owner.fail("cannot write " + job.target + ": " + reason);
      return;
    }
    clearFolderAt(job.dir.get(), job.leaf.c_str());
    if (::renameat(job.dir.get(), job.temp.c_str(), job.dir.get(), job.leaf.c_str()) != 0) {
      reason = "cannot replace " + job.target + ": " + errnoText();
      ::unlinkat(job.dir.get(), job.temp.c_str(), 0);
      owner.fail(reason);
      return;
    }
    syncFolder(job.dir.get());
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> jobs;  // the front one is landing
  bool stop = false;
  std::thread thread;
};

// Accepts two endings after the last mark: 32 lowercase hex digits, as tempSuffix makes, or two
// numbers joined by a dash, as in "save.tmp-120-3". A name that starts with the mark is refused,
// since a temporary name has the target's name in front. The test is strict because a match is
// deleted.
bool isLeftoverTempName(std::string_view name) {
  const size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view tail = name.substr(mark + kTempMark.size());
  const auto all = [](std::string_view s, auto pred) {
    return !s.empty() && std::all_of(s.begin(), s.end(), pred);
  };
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (tail.size() == kTempRandomHex && all(tail, hex)) return true;
  const size_t dash = tail.find('-');
  return dash != std::string_view::npos && all(tail.substr(0, dash), digit) &&
         all(tail.substr(dash + 1), digit);
}

fs::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME is tried
  // next.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tinytunes";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tinytunes";
  return fs::path("tinytunes-data");
}

DiskFiles::DiskFiles(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  // Runs before this object has written anything, so it cannot delete a temporary file of its own.
  removeLeftoverTemps();
}

DiskFiles::~DiskFiles() {
  if (!behind_) return;
  {
    const std::lock_guard lock(behind_->mutex);
    behind_->stop = true;
  }
  behind_->changed.notify_all();
  behind_->thread.join();
}

void DiskFiles::syncBehind() {
#ifndef __EMSCRIPTEN__  // no threads in the page
  if (behind_) return;
  behind_ = std::make_unique<Behind>();
  behind_->thread = std::thread([this] { behind_->run(*this); });
#endif
}

void DiskFiles::waitBehind(std::string_view path, bool same_is_fine) {
  if (!behind_) return;
  const auto touches = [&](const Behind::Job& job) {
    if (job.path == path) return !same_is_fine;
    return below(job.path, path) || below(path, job.path);
  };
  std::unique_lock lock(behind_->mutex);
  behind_->changed.wait(
      lock, [&] { return std::none_of(behind_->jobs.begin(), behind_->jobs.end(), touches); });
}

void DiskFiles::removeLeftoverTemps() {
  std::error_code ec;
  // Links to folders are not followed: only the data folder's own folders.
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Entries directly in the root have depth 0, so a file inside a/b/c/d is still looked at, but
    // a folder inside d is not entered.
    if (it.depth() >= kMaxTempSearchDepth) it.disable_recursion_pending();
    std::error_code type_ec;
    // is_regular_file follows links, so the second test is what leaves links alone. The separate
    // error codes keep one bad entry from ending the loop, which stops on ec.
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
    if (!isLeftoverTempName(it->path().filename().string())) continue;
    std::error_code remove_ec;
    fs::remove(it->path(), remove_ec);
  }
}

// Drops the reason for a failure, but an unreadable file is still put in held_ by readFile.
std::optional<std::string> DiskFiles::read(std::string_view path) {
  FileRead result = readFile(path);
  if (result.status != ReadStatus::kOk) return std::nullopt;
  return std::move(result.bytes);
}

FileRead DiskFiles::readFile(std::string_view path) {
  if (!isSafeRelativePath(path)) return missing("not a path inside the data folder");
  waitBehind(path);
  const auto unreadable = [&](int error) {
    held_.emplace(path);
    return FileRead{ReadStatus::kUnreadable, {}, errnoText(error)};
  };
  const Fd dir = openFolderOf(root_, path, false);
  if (!dir.valid()) {
    // A folder of the path that is missing, a link or a file: nothing of ours.
    if (errno == ENOENT || notAFile(errno)) return missing(errnoText());
    return unreadable(errno);
  }
  const std::string leaf(leafOf(path));
  Fd fd(::openat(dir.get(), leaf.c_str(), O_RDONLY | kOpenFlags));
  if (!fd.valid()) {
    if (errno == ENOENT) return missing(errnoText());
    if (notAFile(errno)) return damaged("not a regular file (" + errnoText() + ")");
    return unreadable(errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return unreadable(errno);
  if (!S_ISREG(info.st_mode)) return damaged("not a regular file");
  if (foreign(info)) return damaged("more than one link to it: not the game's own file");
  if (info.st_size > kMaxReadBytes) return damaged("too large");
  if (!blockingAgain(fd.get())) return unreadable(errno);
  if (const auto fault = readErrors_.find(path); fault != readErrors_.end())
    return unreadable(fault->second);

  FileRead result{ReadStatus::kOk, {}, {}};
  result.bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(errno);
    if (n == 0) return result;
    result.bytes.append(buffer, static_cast<size_t>(n));
    if (result.bytes.size() > static_cast<size_t>(kMaxReadBytes)) return damaged("too large");
  }
}

// Writes as much as the simulated space allows, then fails like a full disk. With 100 bytes free
// and 150 to write, 100 go in, the count drops to 0 and errno is ENOSPC. The partial data stays
// for the caller to clean up.
bool DiskFiles::writeNew(int fd, std::string_view bytes) {
  if (!simulatedFree_) return writeAll(fd, bytes);
  const uint64_t fits = std::min<uint64_t>(*simulatedFree_, bytes.size());
  *simulatedFree_ -= fits;
  if (!writeAll(fd, bytes.substr(0, static_cast<size_t>(fits)))) return false;
  if (fits == bytes.size()) return true;
  errno = ENOSPC;
  return false;
}

void DiskFiles::giveBack(uint64_t bytes) {
  if (simulatedFree_) *simulatedFree_ += bytes;
}

bool DiskFiles::write(std::string_view path, std::string_view bytes) {
  if (!isSafeRelativePath(path) || held(path)) return false;
  waitBehind(path, true);  // the same path's writes land in turn
  const fs::path target = root_ / path;
  Fd dir = openFolderOf(root_, path, true);
  if (!dir.valid())
    return fail("cannot open the folder of " + target.string() + ": " + errnoText());

  const std::string leaf(leafOf(path));
  const std::string temp = leaf + tempSuffix();
  Fd fd(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644));
  if (!fd.valid())
    return fail("cannot create a temporary file for " + target.string() + ": " + errnoText());
  const bool behind = behind_ && !simulatedFree_ && !failAfterTempWrite_;
  bool written = writeNew(fd.get(), bytes) && (behind || ::fsync(fd.get()) == 0);
  std::string reason = written ? "" : errnoText();
  if (written && behind) {
    {
      std::unique_lock lock(behind_->mutex);
      behind_->changed.wait(lock, [this] { return behind_->jobs.size() < kMaxWritesBehind; });
      behind_->jobs.push_back(
          {std::move(dir), std::move(fd), temp, leaf, target.string(), std::string(path)});
    }
    behind_->changed.notify_all();
    if (observer_) observer_(path);
    return true;
  }
  if (!fd.close() && written) {
    written = false;
    reason = errnoText();
  }
  if (!written) {
    giveBack(sizeAt(dir.get(), temp.c_str()));
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return fail("cannot write " + target.string() + ": " + reason);
  }
  if (failAfterTempWrite_) return false;

  const uint64_t replaced = sizeAt(dir.get(), leaf.c_str());
  clearFolderAt(dir.get(), leaf.c_str());
  if (::renameat(dir.get(), temp.c_str(), dir.get(), leaf.c_str()) != 0) {
    reason = "cannot replace " + target.string() + ": " + errnoText();
    giveBack(bytes.size());
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return fail(reason);
  }
  giveBack(replaced);
  syncFolder(dir.get());
  if (observer_) observer_(path);
  return true;
}

bool DiskFiles::append(std::string_view path, std::string_view bytes) {
  if (!isSafeRelativePath(path) || held(path)) return false;
  waitBehind(path);
  const fs::path target = root_ / path;
  const Fd dir = openFolderOf(root_, path, true);
  if (!dir.valid())
    return fail("cannot open the folder of " + target.string() + ": " + errnoText());
  const std::string leaf(leafOf(path));
  Fd fd(::openat(dir.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_APPEND | kOpenFlags, 0644));
  if (!fd.valid()) return fail("cannot open " + target.string() + ": " + errnoText());
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return fail(target.string() + " is not a regular file");
  if (foreign(info)) return fail(target.string() + " has more than one link");
  if (!blockingAgain(fd.get())) return fail("cannot open " + target.string() + ": " + errnoText());
  if (!writeNew(fd.get(), bytes)) {
    const std::string reason = errnoText();
    // Cut off what part of it went in, so the next append starts a line.
    const uint64_t now = sizeAt(dir.get(), leaf.c_str());
    if (::ftruncate(fd.get(), info.st_size) == 0 && now > static_cast<uint64_t>(info.st_size))
      giveBack(now - static_cast<uint64_t>(info.st_size));
    return fail("cannot append to " + target.string() + ": " + reason);
  }
  if (!fd.close()) return fail("cannot append to " + target.string() + ": " + errnoText());
  return true;
}

bool DiskFiles::dropFront(std::string_view path, size_t bytes) {
  if (!isSafeRelativePath(path) || held(path)) return false;
  waitBehind(path);
  const fs::path target = root_ / path;
  const Fd dir = openFolderOf(root_, path, false);
  if (!dir.valid()) return false;
  const std::string leaf(leafOf(path));
  Fd fd(::openat(dir.get(), leaf.c_str(), O_RDWR | kOpenFlags));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto size = static_cast<uint64_t>(info.st_size);
  const uint64_t drop = std::min<uint64_t>(bytes, size);
  char buffer[16384];
  for (uint64_t from = drop; from < size;) {
    const ssize_t n = ::pread(fd.get(), buffer, sizeof buffer, static_cast<off_t>(from));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot shorten " + target.string() + ": " + errnoText());
    // Overwrites bytes already there: no new space is needed.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(fd.get(), buffer + done, static_cast<size_t>(n - done),
                                 static_cast<off_t>(from - drop) + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return fail("cannot shorten " + target.string() + ": " + errnoText());
      done += w;
    }
    from += static_cast<uint64_t>(n);
  }
  if (::ftruncate(fd.get(), static_cast<off_t>(size - drop)) != 0 || ::fsync(fd.get()) != 0)
    return fail("cannot shorten " + target.string() + ": " + errnoText());
  giveBack(drop);
  if (observer_) observer_(path);
  return true;
}

bool DiskFiles::keepAside(std::string_view path) {
  if (!isSafeRelativePath(path) || held(path)) return false;
  waitBehind(path);
  waitBehind(std::string(path) + std::string(kDamagedSuffix));
  const Fd dir = openFolderOf(root_, path, false);
  if (!dir.valid()) return false;
  const std::string leaf(leafOf(path));
  const std::string aside = leaf + std::string(kDamagedSuffix);
  const uint64_t replaced = sizeAt(dir.get(), aside.c_str());
  // The one kept before goes first: a rename replaces neither a folder nor,
  // with a folder, a file.
  clearFolderAt(dir.get(), aside.c_str());
  struct stat info {};
  if (::fstatat(dir.get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
    ::unlinkat(dir.get(), aside.c_str(), 0);
  if (::renameat(dir.get(), leaf.c_str(), dir.get(), aside.c_str()) != 0) return false;
  giveBack(replaced);
  syncFolder(dir.get());
  return true;
}

std::optional<uint64_t> DiskFiles::freeBytes() {
  if (simulatedFree_) return simulatedFree_;
  struct statvfs info {};
  if (::statvfs(root_.c_str(), &info) != 0) return std::nullopt;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

bool DiskFiles::exists(std::string_view path) {
  if (!isSafeRelativePath(path)) return false;
  waitBehind(path);
  const Fd dir = openFolderOf(root_, path, false);
  struct stat info {};
  return dir.valid() &&
         ::fstatat(dir.get(), std::string(leafOf(path)).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode) && !foreign(info);
}

bool DiskFiles::remove(std::string_view path) {
  if (!isSafeRelativePath(path) || held(path)) return false;
  waitBehind(path);
  const Fd dir = openFolderOf(root_, path, false);
  if (!dir.valid()) return errno == ENOENT;
  const std::string leaf(leafOf(path));
  struct stat info {};
  if (::fstatat(dir.get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode)) return false;
  if (::unlinkat(dir.get(), leaf.c_str(), 0) != 0) return false;
  if (S_ISREG(info.st_mode)) giveBack(static_cast<uint64_t>(info.st_size));
  return true;
}

bool DiskFiles::fail(const std::string& reason) {
  if (!warned_.exchange(true)) {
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
