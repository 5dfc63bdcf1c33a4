// The game program. Options and the scenario format: README, "Scenario runs".
#include "app/run_window.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return tt::app::runProgram(args, std::cout, std::cerr, started);
  } catch (const std::exception& e) {
    std::cerr << "tinytunes: stopped by an internal error: " << e.what() << "\n";
    return 1;
  }
}
