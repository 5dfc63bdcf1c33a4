// JSON from outside the program is read with a bound on its nesting; past
// it, each reader treats the input as not JSON.
#include "engine/json_depth.h"
#include "platform/assets/image_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace tt {
namespace {

using nlohmann::json;

// Wraps `inner` in `levels` arrays: nested(2) is "[[1]]", so with a scalar inside the depth is
// exactly `levels`. A negative count would become a huge size_t, so callers pass zero or more.
std::string nested(int levels, std::string_view inner = "1") {
  return std::string(static_cast<size_t>(levels), '[') + std::string(inner) +
         std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonDepth, CountsArraysAndObjectsOutsideStrings) {
  const struct {
    std::string text;
    int limit;
    bool within;
  } cases[] = {
      {"1", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {R"({"a":[{"b":[]}]})", 4, true},
      {R"({"a":[{"b":[]}]})", 3, false},
      {R"(["[[[[", "{{{{"])", 1, true},       // brackets inside strings
      {R"(["\"[[[", "\\", "[["])", 1, true},  // escaped quotes and backslashes
      {R"(["\\"[[[]]])", 1, false},           // the string ends before the brackets
      {"]]]]][[", 2, true},                   // stray closers do not lend depth
      {nested(kMaxJsonDepth), kMaxJsonDepth, true},
      {nested(kMaxJsonDepth + 1), kMaxJsonDepth, false},
      {std::string(1'000'000, '['), kMaxJsonDepth, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_EQ(jsonDepthWithin(c.text, c.limit), c.within);
    // With exceptions off, malformed text gives a discarded value instead of throwing. Rows such
    // as the stray closers therefore test only the text overload, while valid rows must get the
    // same answer from both.
    const json value = json::parse(c.text, nullptr, false);
    if (!value.is_discarded()) {
      EXPECT_EQ(jsonDepthWithin(value, c.limit), c.within);
    }
  }
}

TEST(JsonDepth, TooDeepParsesAsNotJsonWithAReason) {
  const struct {
    std::string text;
    bool parses;
    std::string_view reason;
  } cases[] = {
      {nested(kMaxJsonDepth), true, ""},
      {nested(kMaxJsonDepth + 1), false, "nested deeper than 64 levels"},
      {nested(1'000'000), false, "nested deeper than 64 levels"},
      {"{\"a\":", false, "parse error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    const json value = parseBoundedJson(c.text, &error);
    EXPECT_EQ(!value.is_discarded(), c.parses);
    // An empty reason is found at position 0 of any string, so the row that parses puts no demand
    // on the error text.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(JsonDepth, ImageManifestTooDeepIsNoManifest) {
  // Two objects around 100 arrays make 102 levels, past the limit of 64. The brackets balance, so
  // a plain syntax error cannot explain the empty result.
  const std::string deep = R"({"UI/a.png":{"frames":2,"origin":)" + nested(100) + "}}";
  EXPECT_TRUE(platform::parseImageManifest(deep).empty());
  EXPECT_EQ(platform::parseImageManifest(R"({"UI/a.png":{"frames":2}})").at("UI/a.png").frames, 2);
}

}  // namespace
}  // namespace tt
