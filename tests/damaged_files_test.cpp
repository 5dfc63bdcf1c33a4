// Every damaged saved file of the shared table (tests/damaged/
// damaged_files.json, which the page's test reads too): the start moves it
// to <file>.damaged, says so in a debug line and reaches the menu with the
// file written anew.
#include "app/headless_session.h"
#include "engine/files.h"
#include "platform/common/disk_files.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace tt {
namespace {

using nlohmann::json;

// A missing or broken table throws here, since parsing an empty stream is an error, so the test
// fails instead of running no cases.
json damagedFileCases() {
  std::ifstream in(std::string(TT_SOURCE_DIR) + "/tests/damaged/damaged_files.json");
  return json::parse(in).at("cases");
}

// A case gives either its text or a nesting depth, which spares the table very long strings: a
// depth of 3 makes [[[]]].
std::string contentOf(const json& c) {
  if (!c.contains("nest")) return c.at("content").get<std::string>();
  const size_t depth = c.at("nest").get<size_t>();
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(DamagedFilesTest, EachIsKeptAsideWithADebugLineAndTheStartReachesTheMenu) {
  const json cases = damagedFileCases();
  // With an empty table the loop would check nothing and still pass.
  ASSERT_FALSE(cases.empty());
  for (const json& c : cases) {
    const std::string file = c.at("file").get<std::string>();
    SCOPED_TRACE(file + ": " + c.at("name").get<std::string>());
    const std::string content = contentOf(c);
    // A new folder for each case, so no file kept aside or rewritten by an earlier start is found
    // by the next one.
    testing::TempDir dir("tt-damaged");
    ASSERT_TRUE(platform::DiskFiles(dir.path()).write(file, content));

    platform::RunConfig config;
    config.data_dir = dir.path();
    app::Session session(config);
    // Both switches go on before the boot, because the lines looked for are written while the game
    // starts.
    session.platform().trace().setKeep(true);
    session.platform().trace().setDebug(true);
    ASSERT_TRUE(testing::bootToMenu(session));

    platform::DiskFiles files(dir.path());
    EXPECT_EQ(files.read(file + std::string(Files::kDamagedSuffix)), content);
    const std::optional<std::string> now = files.read(file);
    ASSERT_TRUE(now.has_value());
    // The damaged text must not be put back. What the new file holds is not compared, only that it
    // exists and differs.
    EXPECT_NE(*now, content);
    int debug_lines = 0;
    for (const std::string& line : session.platform().trace().lines()) {
      const json parsed = json::parse(line);
      // Trace lines of other kinds have no log entry and are passed over; a line counts when its
      // text names the file.
      if (parsed.contains("log") &&
          parsed["log"].get<std::string>().find(file) != std::string::npos)
        ++debug_lines;
    }
    EXPECT_GE(debug_lines, 1) << "no debug line names " << file;
  }
}

}  // namespace
}  // namespace tt
