// Reading a whole file named by a path the user or the build gave (a
// scenario script, an included file), without waiting on whatever else sits
// under that name: a named pipe, a device or a folder is refused, never
// opened for a blocking read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tt::platform {

struct RegularFileRead {
  std::optional<std::string> bytes;  // the whole file; nullopt on failure
  std::string reason;                // why not, e.g. "not a regular file (a folder)"
  bool too_large = false;            // the reason is that it holds more than max_bytes
};

// Opens `path` without blocking (O_NONBLOCK), checks with fstat that it is
// a regular file of at most `max_bytes`, then reads it blocking. Links are
// followed: these paths come from the command line or the program's own
// folder, not from the data folder.
RegularFileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t max_bytes);

}  // namespace tt::platform
