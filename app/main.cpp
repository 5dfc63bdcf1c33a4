// The game program. Options and the scenario format: README, "Scenario runs".
#include "app/run_window.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
  // Large blocks (decoded pictures and sounds, a software GL's textures) each
  // get their own mapping, handed back whole when freed. glibc's default
  // raises this threshold after the first such free, so later ones land in
  // the heap, whose middle is never returned: a screen's pictures would keep
  // their pages after the screen has gone.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return tt::app::runProgram(args, std::cout, std::cerr, started);
  } catch (const std::exception& e) {
    std::cerr << "tinytunes: stopped by an internal error: " << e.what() << "\n";
    return 1;
  }
}
