// The typed path for yes-or-no service calls made every frame: the same
// answer and the same trace line as the JSON call it stands for.
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tt::platform {
namespace {

// Answers every call with `answer`; a typed answer too when `typed`.
class Fixed final : public services::Service {
 public:
  Fixed(std::string name, Json answer, bool typed)
      : name_(std::move(name)), answer_(std::move(answer)), typed_(typed) {}
  std::string_view name() const override { return name_; }
  Json call(std::string_view, const Json&, services::Outbox&) override { return answer_; }
  std::optional<bool> flag(std::string_view) override {
    // Without a typed answer the platform has to fall back on call(): the untyped rows below still
    // expect a yes for true and for 1.
    if (!typed_) return std::nullopt;
    // A typed answer that is no boolean counts as no. The check comes first because get<bool>()
    // throws on JSON of another type.
    return answer_.is_boolean() && answer_.get<bool>();
  }

 private:
  std::string name_;
  Json answer_;
  bool typed_;
};

RunConfig config(const testing::TempDir& dir) {
  RunConfig c;
  c.data_dir = dir.path();
  c.connection_ready_frame = c.remote_config_frame = c.assets_copied_frame = -1;
  return c;
}

TEST(ServiceFlagTest, AnswersAndTracesAsTheCallItStandsFor) {
  struct Case {
    Json answer;
    bool typed;
    bool expected;
  };
  // The untyped rows pin how plain JSON turns into yes or no: 1 is yes, while 0, null and even the
  // text "yes" are no.
  const Case cases[] = {
      {true, true, true}, {false, true, false}, {true, false, true},     {false, false, false},
      {1, false, true},   {0, false, false},    {nullptr, false, false}, {"yes", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.dump() + (c.typed ? " typed" : " by JSON"));
    const testing::TempDir dir;
    headless::HeadlessPlatform p(config(dir));
    p.addService(std::make_unique<Fixed>("svc", c.answer, c.typed));
    p.trace().setKeep(true);
    // Both calls below are made in frame 7. A trace line carries its frame number, so the two
    // lines could not be equal if a new frame began between them.
    p.beginFrame(7);
    EXPECT_EQ(p.serviceFlag("svc", "is_up"), c.expected);
    const Json asked = p.callService("svc", "is_up", Json::array());
    ASSERT_EQ(p.trace().lines().size(), 2u);
    EXPECT_EQ(p.trace().lines()[0], p.trace().lines()[1]);
    EXPECT_EQ(asked, c.answer);
  }
}

TEST(ServiceFlagTest, AServiceThatIsNotThereAnswersNoAndIsTraced) {
  const testing::TempDir dir;
  headless::HeadlessPlatform p(config(dir));
  p.trace().setKeep(true);
  EXPECT_FALSE(p.serviceFlag("nothing", "is_up"));
  ASSERT_EQ(p.trace().lines().size(), 1u);
  // No frame was begun here, hence frame 0. The args field is an empty array although serviceFlag
  // takes no arguments, which matches a callService with Json::array().
  EXPECT_EQ(p.trace().lines()[0], R"({"frame":0,"service":"nothing","call":"is_up","args":[]})");
}

}  // namespace
}  // namespace tt::platform
