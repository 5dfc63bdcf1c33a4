/*
 * Names each folder by tag, process id and a counter, so folders of one program or of programs
 * running together do not clash.
 */
#include "tests/support/temp_dir.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tt::testing {

TempDir::TempDir(std::string_view tag) {
  static std::atomic<unsigned> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          (std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  // Clears what an earlier process with the same id left behind.
  std::filesystem::remove_all(path_, ec);
  std::filesystem::create_directories(path_, ec);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tt::testing
