// Scenario scripts run headless through the command line, their traces
// compared byte for byte with the committed ones in tests/golden/: any
// change of what the game does, when, or how a trace line is written fails
// here. The scripts: start-up on each system; each music screen played,
// recorded, replayed and left through home twice (the second time with an
// interstitial up, closed by its button, the back key or by itself); and a
// session recorded in the window (--record) replayed headless.
//
// When a change of behaviour is meant, regenerate the expected traces with
//   TT_UPDATE_GOLDEN=1 ctest --preset debug -R GoldenTraces
// and review the diff of tests/golden/*.trace before committing it.
#include "app/command_line.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tt {
namespace {

namespace fs = std::filesystem;

struct Golden {
  const char* name;    // the expected trace is golden/<name>.trace
  const char* script;  // golden/<script>
  std::vector<std::string> args;
};

void PrintTo(const Golden& g, std::ostream* os) {
  *os << g.name;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "line N: expected ... got ..." for the first line that differs.
std::string firstDifference(const std::string& expected, const std::string& got) {
  std::istringstream a(expected), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "same lines, different bytes";
    if (!more_a || !more_b || la != lb)
      return "line " + std::to_string(n) + ":\n  expected " + (more_a ? la : "(end)") +
             "\n  got      " + (more_b ? lb : "(end)");
  }
}

class GoldenTraces : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTraces, MatchTheCommittedTrace) {
  const Golden& g = GetParam();
  const fs::path dir = TT_GOLDEN_DIR;
  testing::TempDir data("tt-golden-data");
  testing::TempDir out("tt-golden-out");
  const fs::path trace = out.path() / "trace.jsonl";
  std::vector<std::string> args = {
      "--headless",    "--script",   (dir / g.script).string(), "--trace", trace.string(),
      "--trace-debug", "--data-dir", data.path().string(),      "--date",  "2026-01-01T12:00:00",
      "--device-lang", "en"};
  args.insert(args.end(), g.args.begin(), g.args.end());
  std::ostringstream so, se;
  ASSERT_EQ(app::runCommandLine(args, so, se), 0) << se.str();
  const std::string got = readAll(trace);
  ASSERT_FALSE(got.empty());

  const fs::path expected_path = dir / (std::string(g.name) + ".trace");
  const char* update = std::getenv("TT_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(expected_path, std::ios::binary | std::ios::trunc) << got;
    GTEST_SKIP() << "rewrote " << expected_path;
  }
  ASSERT_TRUE(fs::exists(expected_path)) << expected_path << ": run with TT_UPDATE_GOLDEN=1";
  const std::string expected = readAll(expected_path);
  EXPECT_TRUE(got == expected) << g.name << ", " << firstDifference(expected, got);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, GoldenTraces,
    ::testing::Values(Golden{"start_android", "start.jsonl", {"--platform", "android"}},
                      Golden{"start_ios", "start.jsonl", {"--platform", "ios"}},
                      Golden{"start_windows", "start.jsonl", {"--platform", "windows"}},
                      Golden{"piano", "piano.jsonl", {}}, Golden{"cats", "cats.jsonl", {}},
                      Golden{"animals", "animals.jsonl", {}},
                      // As the window printed its replay command.
                      Golden{"desktop_recording",
                             "desktop_recording.jsonl",
                             {"--platform", "windows", "--window", "1024x575", "--seed", "1"}}),
    [](const ::testing::TestParamInfo<Golden>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tt
