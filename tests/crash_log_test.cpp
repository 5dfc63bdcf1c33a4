// The crash log keeps the latest lines, oldest first, however many came.
#include "platform/common/crash_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::platform {
namespace {

TEST(CrashLogTest, KeepsTheLatestLinesOldestFirst) {
  for (const size_t added : {size_t{3}, CrashLog::kLines, CrashLog::kLines + 1, size_t{1203}}) {
    CrashLog log;
    std::vector<std::string> want;
    for (size_t i = 0; i < added; ++i) {
      // Lines longer than a kept slot too, which must not be cut.
      const std::string line = "line " + std::to_string(i) + std::string(i % 7 == 0 ? 200 : 0, '.');
      log.add(line);
      want.push_back(line);
    }
    if (want.size() > CrashLog::kLines)
      want.erase(want.begin(), want.end() - static_cast<std::ptrdiff_t>(CrashLog::kLines));
    EXPECT_EQ(log.lines(), want) << added << " added";
  }
}

}  // namespace
}  // namespace tt::platform
