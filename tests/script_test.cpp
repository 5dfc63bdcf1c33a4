#include "platform/common/script.h"

#include <gtest/gtest.h>

#include <string>

namespace tt::platform {
namespace {

TEST(ScriptTest, RefusesBadLinesWithTheirLineNumber) {
  struct Case {
    const char* text;
    int line;
    const char* reason;  // a fragment of it
  };
  const Case cases[] = {
      {"{\"frame\":0,\"dump\":tru}", 1, "not valid JSON"},
      {"{\"frame\":0,\"dump\":true}\n\n  \n{\"frame\":", 4, "not valid JSON"},
      {"[{\"frame\":0,\"dump\":true}]", 1, "not a JSON object"},
      {"{\"frame\":0}", 1, "no action"},
      {"{\"frame\":0,\"jump\":true}", 1, "unknown action \"jump\""},
      {"{\"frame\":0,\"dump\":true,\"quit\":true}", 1, "more than one action"},
      {"{\"frame\":0,\"dump\":true,\"dump\":true}", 1, "\"dump\" given twice"},
      {"{\"frame\":0,\"frame\":9,\"dump\":true}", 1, "\"frame\" given twice"},
      {"{\"frame\":0,\"dump\":true,\"x\":1}", 1, "unknown member \"x\" for dump"},
      {"{\"dump\":true}", 1, "missing \"frame\""},
      {"{\"frame\":-1,\"dump\":true}", 1, "non-negative integer"},
      {"{\"frame\":2.5,\"dump\":true}", 1, "non-negative integer"},
      {"{\"frame\":\"3\",\"dump\":true}", 1, "non-negative integer"},
      {"{\"frame\":5,\"dump\":true}\n{\"frame\":4,\"dump\":true}", 2, "out of order"},
      {"{\"frame\":5,\"quit\":true}\n{\"frame\":5,\"dump\":true}\n{\"frame\":6,\"dump\":true}", 3,
       "after the quit at frame 5"},
      {"{\"frame\":0,\"touch\":5,\"x\":1,\"y\":1,\"down\":true}", 1, "pointer number 0-4"},
      {"{\"frame\":0,\"touch\":-1,\"down\":false}", 1, "pointer number 0-4"},
      {"{\"frame\":0,\"touch\":\"0\",\"down\":false}", 1, "pointer number 0-4"},
      {"{\"frame\":0,\"touch\":0,\"x\":1,\"y\":1}", 1, "needs \"down\""},
      {"{\"frame\":0,\"touch\":0,\"x\":1,\"y\":1,\"down\":1}", 1, "\"down\" must be true or false"},
      {"{\"frame\":0,\"touch\":0,\"x\":1,\"down\":true}", 1, "needs \"x\" and \"y\""},
      {"{\"frame\":0,\"touch\":0,\"y\":1,\"down\":false}", 1, "go together"},
      {"{\"frame\":0,\"touch\":0,\"x\":\"300\",\"y\":1,\"down\":true}", 1,
       "\"x\" must be a number"},
      {"{\"frame\":0,\"touch\":0,\"x\":1,\"y\":1,\"down\":true,\"z\":0}", 1,
       "unknown member \"z\" for touch"},
      {"{\"frame\":0,\"key\":\"menu\"}", 1, "\"back\", \"tab\" or \"home\""},
      {"{\"frame\":0,\"notify\":{\"event\":\"ready\"}}", 1, "string \"service\""},
      {"{\"frame\":0,\"notify\":{\"service\":1}}", 1, "string \"service\""},
      {"{\"frame\":0,\"notify\":\"connection\"}", 1, "string \"service\""},
      {"{\"frame\":0,\"set\":{}}", 1, "\"online\" or \"device_lang\""},
      {"{\"frame\":0,\"set\":{\"volume\":1}}", 1, "unknown member \"volume\" of \"set\""},
      {"{\"frame\":0,\"set\":{\"online\":\"no\"}}", 1, "\"online\" must be true or false"},
      {"{\"frame\":0,\"set\":{\"device_lang\":\"DE\"}}", 1, "two lower-case letters"},
      {"{\"frame\":0,\"set\":{\"device_lang\":\"deu\"}}", 1, "two lower-case letters"},
      {"{\"frame\":0,\"dump\":false}", 1, "\"dump\" must be true"},
      {"{\"frame\":0,\"quit\":1}", 1, "\"quit\" must be true"},
  };
  for (const Case& c : cases) {
    const ParsedScript parsed = parseScript(c.text);
    ASSERT_TRUE(parsed.error.has_value()) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_NE(parsed.error->reason.find(c.reason), std::string::npos)
        << c.text << "\n  reason: " << parsed.error->reason;
    EXPECT_TRUE(parsed.script.steps.empty()) << c.text;
  }
}

TEST(ScriptTest, ParsesEveryActionInOrder) {
  const std::string text =
      "{\"frame\":0,\"dump\":true}\r\n"
      "\n"
      "{\"frame\":12,\"touch\":4,\"x\":300,\"y\":400.5,\"down\":true}\n"
      "{\"frame\":12,\"touch\":4,\"down\":false}\n"
      "   \n"
      "{\"frame\":13,\"touch\":1,\"x\":2,\"y\":3,\"down\":false}\n"
      "{\"frame\":20,\"key\":\"home\"}\n"
      "{\"frame\":30,\"notify\":{\"service\":\"update\",\"event\":\"Last_ver\"}}\n"
      "{\"frame\":40,\"set\":{\"online\":false,\"device_lang\":\"de\"}}\n"
      "{\"frame\":41,\"set\":{\"online\":true}}\n"
      "{\"frame\":60,\"quit\":true}";
  const ParsedScript parsed = parseScript(text);
  ASSERT_FALSE(parsed.error.has_value()) << parsed.error->reason;
  const std::vector<ScriptStep>& s = parsed.script.steps;
  ASSERT_EQ(s.size(), 9u);

  EXPECT_EQ(s[0].frame, 0u);
  EXPECT_TRUE(std::holds_alternative<DumpAction>(s[0].action));

  const auto& down = std::get<TouchAction>(s[1].action);
  EXPECT_EQ(s[1].frame, 12u);
  EXPECT_EQ(s[1].line, 3);
  EXPECT_EQ(down.pointer, 4);
  EXPECT_TRUE(down.down);
  EXPECT_EQ(down.x, 300.0f);
  EXPECT_EQ(down.y, 400.5f);
  const auto& lift = std::get<TouchAction>(s[2].action);
  EXPECT_FALSE(lift.down);
  EXPECT_FALSE(lift.x.has_value());
  const auto& moved_lift = std::get<TouchAction>(s[3].action);
  EXPECT_EQ(s[3].line, 6);
  EXPECT_FALSE(moved_lift.down);
  EXPECT_EQ(moved_lift.x, 2.0f);

  EXPECT_EQ(std::get<KeyAction>(s[4].action).key, "home");
  EXPECT_EQ(std::get<NotifyAction>(s[5].action).notification["event"], "Last_ver");
  const auto& set = std::get<SetAction>(s[6].action);
  EXPECT_EQ(set.online, false);
  EXPECT_EQ(set.device_lang, "de");
  EXPECT_FALSE(std::get<SetAction>(s[7].action).device_lang.has_value());
  EXPECT_TRUE(std::holds_alternative<QuitAction>(s[8].action));
  EXPECT_TRUE(parsed.script.endsWithQuit());
}

TEST(ScriptTest, EmptyAndQuitlessScriptsDoNotEndARun) {
  EXPECT_FALSE(parseScript("").script.endsWithQuit());
  EXPECT_FALSE(parseScript("\n\n").error.has_value());
  EXPECT_FALSE(parseScript("{\"frame\":3,\"dump\":true}").script.endsWithQuit());
}

}  // namespace
}  // namespace tt::platform
