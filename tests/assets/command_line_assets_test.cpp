// --assets-dir on the program's command line.
#include "app/command_line.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tt::app {
namespace {

// Runs the argument parser over a table of argument lists, each appended to the same short
// headless run, so the folder option alone decides the result. An existing folder is kept as given
// and leaving the option out gives an empty path, while a missing folder, an empty value or no
// value at all is a usage error.
TEST(AssetsDirOptionTest, TakesAFolderAndRefusesAnythingElse) {
  testing::TempDir dir("tt-assets-option");
  const std::string folder = dir.path().string();
  // Only the path is formed here; nothing creates it.
  const std::string missing = (dir.path() / "missing").string();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string assets_dir;  // when it runs
  } cases[] = {
      {{"--assets-dir", folder}, 0, folder},        {{}, 0, ""},  // next to the program
      {{"--assets-dir", missing}, kUsageError, ""}, {{"--assets-dir", ""}, kUsageError, ""},
      {{"--assets-dir"}, kUsageError, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    const CommandLine line = parseCommandLine(args, out, err);
    SCOPED_TRACE(c.args.empty() ? "no option" : c.args.back());
    EXPECT_EQ(line.exit_code, c.code) << err.str();
    // Options are present exactly when the exit code is 0.
    EXPECT_EQ(line.options.has_value(), c.code == 0);
    if (line.options) {
      EXPECT_EQ(line.options->config.assets_dir.string(), c.assets_dir);
    } else {
      // A refusal must name the option in its message.
      EXPECT_NE(err.str().find("--assets-dir"), std::string::npos) << err.str();
    }
  }
}

}  // namespace
}  // namespace tt::app
