// The age gate as a scenario run through the command line: the ads
// stand-in's consent flow asks for the gate, an adult picks a year, and the
// consent value is reported once per installation over two runs.
#include "app/command_line.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// On Android the consent flow's request (20 frames after ads_init) comes
// during the splash, so the first menu start (frame 151) forwards to the
// gate, which opens at frame 152.
constexpr const char* kScript =
    R"({"frame":165,"touch":0,"x":512,"y":287,"down":true}
{"frame":166,"touch":0,"down":false}
{"frame":180,"touch":0,"x":512,"y":367,"down":true}
{"frame":181,"touch":0,"down":false}
{"frame":200,"touch":0,"x":597,"y":442,"down":true}
{"frame":201,"touch":0,"down":false}
{"frame":210,"touch":0,"x":512,"y":427,"down":true}
{"frame":211,"touch":0,"down":false}
{"frame":300,"quit":true}
)";

std::vector<json> run(const fs::path& data, const fs::path& dir) {
  const fs::path script = dir / "gate.jsonl", trace = dir / "trace.jsonl";
  std::ofstream(script) << kScript;
  const std::vector<std::string> args = {"--headless",   "--platform",          "android",
                                         "--script",     script.string(),       "--trace",
                                         trace.string(), "--data-dir",          data.string(),
                                         "--date",       "2026-01-01T12:00:00", "--ads-consent",
                                         "age_gate",     "--ads-consent-value", "tcf:CP1"};
  std::ostringstream out, err;
  EXPECT_EQ(app::runCommandLine(args, out, err), 0) << err.str();
  std::vector<json> lines;
  std::ifstream in(trace);
  for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
  return lines;
}

// The trace lines that tell the story, in order, without their frames.
std::vector<std::string> story(const std::vector<json>& trace) {
  std::vector<std::string> out;
  for (const json& j : trace) {
    if (j.contains("screen_start") && j["screen_start"] != "rm_free_res")
      out.push_back("screen " + j["screen_start"].get<std::string>());
    if (j.contains("analytics") && j["analytics"] == "ads_counter")
      out.push_back("event " + j["doc"].get<std::string>());
    if (j.value("service", "") == "ads" &&
        (j["call"] == "ads_set_age" || j["call"] == "ads_read_consent"))
      out.push_back(j["call"].get<std::string>() + " " + j["args"].dump());
    if (j.value("sound_play", "") == "menu_snd") out.push_back("menu music");
  }
  return out;
}

TEST(AgeGateScenario, TheConsentFlowAsksForTheGateAndTheAdultPicksAYear) {
  testing::TempDir data("tt-gate-data"), dir("tt-gate-run");
  std::vector<std::string> first = story(run(data.path(), dir.path()));
  EXPECT_EQ(first, (std::vector<std::string>{
                       "screen rm_start",
                       "ads_read_consent []",
                       R"(event {"consent":"tcf:CP1"})",
                       "screen rm_menu",
                       "menu music",  // stopped again as the menu forwards
                       R"(event {"age_gate":"age_request"})",
                       "screen rm_age_input",
                       "ads_set_age [14]",
                       R"(event {"age_gate":{"age_input":"14"}})",
                       R"(event {"age_gate":{"adult":"true"}})",
                       "screen rm_menu",
                       "menu music",
                   }));

  // The next run of the installation asks again; the consent is not reported again.
  std::vector<std::string> second = story(run(data.path(), dir.path()));
  EXPECT_EQ(std::count(second.begin(), second.end(), R"(event {"consent":"tcf:CP1"})"), 0);
  EXPECT_EQ(std::count(second.begin(), second.end(), "ads_read_consent []"), 0);
  EXPECT_EQ(std::count(second.begin(), second.end(), "ads_set_age [14]"), 1);
}

}  // namespace
}  // namespace tt
