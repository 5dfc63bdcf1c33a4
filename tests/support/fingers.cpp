/*
 * Queues touches as window pixels, hands them to the platform in the next frame, and reads the
 * notes that sounded back out of the kept trace.
 */
#include "tests/support/fingers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tt::testing {

void Fingers::touchAt(int f, float lx, float ly) {
  // The view is read now, not at the step. With a view 100 wide at x 10 and a port 200 wide at 0,
  // lx 60 becomes pixel 100.
  const ViewPort& v = session_.world().view;
  pending_.push_back(
      {f, v.port_x + (lx - v.x) * v.port_w / v.w, v.port_y + (ly - v.y) * v.port_h / v.h, true});
}

void Fingers::lift(int f) {
  pending_.push_back({f, 0, 0, false});
}

void Fingers::step() {
  std::vector<Touch> touches = std::move(pending_);
  pending_.clear();
  session_.step([&](headless::HeadlessPlatform& p) {
    for (const Touch& t : touches) t.down ? p.touch(t.finger, t.x, t.y, true) : p.release(t.finger);
  });
}

void Fingers::steps(int n) {
  for (int i = 0; i < n; ++i) step();
}

std::ostream& operator<<(std::ostream& os, const Play& p) {
  return os << p.sound << "@" << p.frame;
}

std::vector<Play> takePlays(app::Session& session, std::string_view prefix) {
  std::vector<Play> plays;
  for (const std::string& line : session.platform().trace().lines()) {
    const auto j = nlohmann::json::parse(line);
    if (!j.contains("sound_play")) continue;
    const std::string name = j["sound_play"];
    if (name.rfind(prefix, 0) != 0) continue;
    EXPECT_EQ(j["priority"], 0) << name;
    EXPECT_EQ(j["loop"], false) << name;
    plays.push_back({j["frame"].get<uint64_t>(), name});
  }
  // Sounds of other prefixes go too, so a later call with another prefix cannot find them.
  session.platform().trace().clearLines();
  return plays;
}

}  // namespace tt::testing
