/*
 * Opens the path first and then checks the open descriptor, so the type and size tested belong to
 * the very file that is read, even if the name is changed meanwhile. Failures carry a reason and
 * no bytes.
 */
#include "platform/assets/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tt::platform {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

RegularFileRead failed(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

RegularFileRead tooLarge() {
  return {std::nullopt, "too large", true};
}

}  // namespace

RegularFileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  // Without O_NONBLOCK, opening a named pipe that has no writer would wait here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(std::strerror(errno));
  // Closes the descriptor on every return below. The returned reason is built before this runs, so
  // close cannot change the errno it reports.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return failed("not a regular file (" + kindOf(info.st_mode) + ")");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return tooLarge();
  // A regular file never blocks, but a read must not return EAGAIN either.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return failed(std::strerror(errno));

  std::string bytes;
  // The size only reserves room; the loop reads to the actual end of the file.
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before it got data, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(std::strerror(errno));
    // An empty file succeeds with an empty string, not nullopt.
    if (n == 0) return {std::move(bytes), {}};
    bytes.append(buffer, static_cast<size_t>(n));
    // The file grew while being read.
    if (bytes.size() > max_bytes) return tooLarge();
  }
}

}  // namespace tt::platform
