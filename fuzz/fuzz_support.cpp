/*
 * A static object ties the scratch folder's life to the process, while the writer takes whatever
 * path it is given.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace tt::fuzz {

namespace {

struct Scratch {
  // The process id keeps fuzzers running in parallel out of each other's files.
  Scratch()
      : path(std::filesystem::temp_directory_path() / ("tt-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    // With an error code, a failed removal cannot throw out of the destructor and terminate the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& scratchDir() {
  static const Scratch scratch;
  return scratch.path;
}

void writeScratchFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes when this statement ends, so a target can read the file right
  // after the call.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tt::fuzz
