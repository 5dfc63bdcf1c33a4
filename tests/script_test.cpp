/*
 * Checks the run-script reader, the writer of script lines and the trace writer against literal
 * text. A script has one JSON object per line; parseScript turns it into an ordered list of steps,
 * or reports an error with a line number and a reason. The refusal tests feed it bad text, while
 * the later ones check the parsed steps and whether they end with a quit. formatStep goes the
 * other way, and its output is parsed again to show that the two agree. JSON too deep to print is
 * built in memory, since the reader refuses such nesting in text.
 */
#include "platform/common/script.h"
#include "platform/common/trace.h"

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
      {"{\"frame\":0,\"touch\":0,\"x\":1e39,\"y\":1,\"down\":true}", 1, "\"x\" is out of range"},
      {"{\"frame\":0,\"touch\":0,\"x\":1,\"y\":-1e308,\"down\":true}", 1, "\"y\" is out of range"},
      {"{\"frame\":2592001,\"dump\":true}", 1, "at most 2592000"},
      {"{\"frame\":9223372036854775808,\"dump\":true}", 1, "at most 2592000"},
      {"{\"frame\":18446744073709551615,\"quit\":true}", 1, "at most 2592000"},
      {"{\"frame\":0,\"screenshot\":\"a\\u0000b.png\"}", 1, "without control characters"},
      {"{\"frame\":0,\"screenshot\":\"a\\nb.png\"}", 1, "without control characters"},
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
    // Stops the whole test when a text is accepted, because the lines below dereference the error.
    ASSERT_TRUE(parsed.error.has_value()) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_NE(parsed.error->reason.find(c.reason), std::string::npos)
        << c.text << "\n  reason: " << parsed.error->reason;
    // One bad line discards the whole script: with frame 5 followed by frame 4, the valid first
    // step is not returned either.
    EXPECT_TRUE(parsed.script.steps.empty()) << c.text;
  }
}

// Texts the table above cannot hold: a NUL inside, and nesting that would
// overflow the stack when copied or printed.
TEST(ScriptTest, RefusesNulBytesAndDeepNesting) {
  using namespace std::string_literals;
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  // The text is a std::string built from s literals, since a const char* would end at the NUL and
  // leave the first case as two valid lines.
  const struct {
    std::string text;
    int line;
    const char* reason;
  } cases[] = {
      {"{\"frame\":0,\"dump\":true}\n{\"frame\":1,\"dump\":true}\0{\"x\":1}"s, 2, "NUL byte"},
      {"{\"frame\":0,\"dump\":true\0}"s, 1, "NUL byte"},
      {"{\"frame\":0,\"notify\":{\"service\":\"ads\",\"x\":" + deep + "}}", 1,
       "nested deeper than 64 levels"},
      {"{\"frame\":0,\"dump\":true}\n" + std::string(65, '[') + std::string(65, ']'), 2,
       "nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    const ParsedScript parsed = parseScript(c.text);
    // Names the expected line instead of the text, which can hold a NUL or 200,000 brackets.
    ASSERT_TRUE(parsed.error.has_value()) << c.line;
    EXPECT_EQ(parsed.error->line, c.line);
    EXPECT_NE(parsed.error->reason.find(c.reason), std::string::npos) << parsed.error->reason;
  }
  // Exactly at the limit: the step object and the notify object are two levels, and 62 arrays make
  // 64.
  const std::string at_limit =
      "{\"frame\":0,\"notify\":{\"service\":\"ads\",\"x\":" + std::string(62, '[') +
      std::string(62, ']') + "}}";
  EXPECT_FALSE(parseScript(at_limit).error.has_value()) << "64 levels are allowed";
}

// A note built in memory (a device's) may be deeper than a script allows; its
// line keeps the service and stays a line the reader takes.
TEST(ScriptTest, FormatsATooDeepNotificationAsItsServiceOnly) {
  nlohmann::json note = {{"service", "ads"}};
  nlohmann::json* inner = &note["x"];
  // Each pass turns the innermost null into an object holding a new "x". Only that newest value is
  // modified, so the pointer to it stays valid.
  for (int i = 0; i < 100'000; ++i) inner = &((*inner)["x"] = nlohmann::json::object());
  // The note is moved because copying it would recurse through every level.
  const std::string line = formatStep({7, 0, NotifyAction{std::move(note)}});
  // The deep member is dropped entirely, with no marker in its place.
  EXPECT_EQ(line, "{\"frame\":7,\"notify\":{\"service\":\"ads\"}}");
  EXPECT_FALSE(parseScript(line).error.has_value());
}

// A value no reader would have taken (built in memory) is not printed: its
// line says so and the run goes on.
TEST(TraceTest, WritesAValueTooDeepToPrintAsAMarker) {
  TraceLine deep = TraceLine::array();
  TraceLine* inner = &deep;
  for (int i = 0; i < 100'000; ++i) inner = &inner->emplace_back(TraceLine::array());
  Trace trace;
  trace.setKeep(true);
  // Moved for the same reason as the note above. The extra member must survive even though the
  // value is replaced.
  trace.write(3, "state", std::move(deep), {{"x", 1}});
  trace.write(4, "state", TraceLine::array({1, 2}));
  ASSERT_EQ(trace.lines().size(), 2u);
  // The raw string needs the x delimiter because the marker ends in a parenthesis followed by a
  // quote, which would close a plain R"( literal early.
  EXPECT_EQ(trace.lines()[0], R"x({"frame":3,"state":"(JSON nested too deep)","x":1})x");
  EXPECT_EQ(trace.lines()[1], R"({"frame":4,"state":[1,2]})");
}

TEST(ScriptTest, ParsesEveryActionInOrder) {
  // Also covers a CRLF ending, an empty line, a line of spaces and a last line with no newline.
  // Eleven lines give nine steps, and the steps sharing frame 12 keep their written order.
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
  // The reason is read only when the assertion fails, which is when an error exists.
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
  // The coordinate is optional, and an empty one compares unequal to a number, so this also proves
  // it was given.
  EXPECT_EQ(down.x, 300.0f);
  EXPECT_EQ(down.y, 400.5f);
  const auto& lift = std::get<TouchAction>(s[2].action);
  EXPECT_FALSE(lift.down);
  // A lift may leave out its position, while a press may not; the third touch shows a lift that
  // carries one.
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
  // With no steps there is no last one to look at, and the answer must still be false.
  EXPECT_FALSE(parseScript("").script.endsWithQuit());
  EXPECT_FALSE(parseScript("\n\n").error.has_value());
  EXPECT_FALSE(parseScript("{\"frame\":3,\"dump\":true}").script.endsWithQuit());
}

}  // namespace
}  // namespace tt::platform
