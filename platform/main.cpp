// The game program. Options and the scenario format: README, "Scenario runs".
#include "platform/headless/command_line.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return tt::headless::runCommandLine(args, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tinytunes: stopped by an internal error: " << e.what() << "\n";
    return 1;
  }
}
