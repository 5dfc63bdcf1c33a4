/*
 * Boots a headless session to the menu and gives tests the means to work the parental gate: taps
 * and presses that step the game, lookups of the gate's entities, and readers of the kept trace
 * and the saved settings. Input goes in through the session's steps, and results are read back
 * from the world, the trace or storage.
 */
#include "tests/support/grown_ups.h"

#include "game/menus/menu_buttons.h"
#include "tests/support/boot.h"
#include "tests/support/fingers.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <optional>

namespace tt::testing {

using nlohmann::json;

GrownUps::GrownUps(int window_w, int window_h, uint64_t seed, bool online, SystemKind system,
                   const std::filesystem::path& data_dir) {
  platform::RunConfig c;
  c.system = system;
  c.window_w = window_w;
  c.window_h = window_h;
  c.seed = seed;
  c.online = online;
  c.data_dir = data_dir.empty() ? dir_.path() : data_dir;
  c.connection_ready_frame = c.remote_config_frame = -1;  // Android still gets its files
  s_ = std::make_unique<app::Session>(c);
  // Set before booting, so that the lines of the start-up are kept as well.
  s_->platform().trace().setKeep(true);
  ready_ = bootToMenu(*s_);
}

void GrownUps::tap(float x, float y) {
  Fingers f(*s_);
  f.touchAt(0, x, y);
  f.lift(0);
  f.step();
}

// The tap itself steps one frame, hence one less here: 1 + 8 = 9. The entity is read only before
// the first step, so it may be destroyed by its own activation.
void GrownUps::press(const Entity& e) {
  tapOn(e);
  step(kPressFrames - 1);
}

void GrownUps::backKey() {
  s_->step([](headless::HeadlessPlatform& p) { p.key("back"); });
}

game::captcha* GrownUps::openGate() {
  game::btnParental* b = one<game::btnParental>();
  if (!b) {
    ADD_FAILURE() << "no parent-corner button";
    return nullptr;
  }
  press(*b);
  game::captcha* gate = one<game::captcha>();
  if (!gate) ADD_FAILURE() << "no gate opened";
  return gate;
}

game::gate_answer_btn* gateAnswer(World& world, bool right) {
  const auto* gate =
      static_cast<const game::captcha*>(world.first(world.types().idOf<game::captcha>()));
  if (!gate) return nullptr;
  game::gate_answer_btn* found = nullptr;
  world.forEachOf<game::gate_answer_btn>([&](game::gate_answer_btn& b) {
    // With num3 at 7, `right` picks the first button showing 7, and otherwise the first showing
    // anything else: for 5, (5 == 7) == false holds.
    if (!found && (b.num == gate->num3) == right) found = &b;
  });
  return found;
}

game::gate_answer_btn* GrownUps::answer(bool right) {
  return gateAnswer(world(), right);
}

std::vector<json> GrownUps::trace(std::string_view key) {
  return testing::traced(platform().trace(), key);
}

std::vector<std::string> GrownUps::otherEvents() {
  std::vector<std::string> docs;
  for (const json& j : trace("analytics"))
    if (j["analytics"] == "other") docs.push_back(j.value("doc", ""));
  return docs;
}

// Null when storage loads nothing, which differs from an empty object: a file was loaded but held
// no numbers. Values that are not doubles are left out.
json GrownUps::savedSettings() {
  const std::optional<ValueMap> saved = app().storage.load("setting.json");
  if (!saved) return nullptr;
  json out = json::object();
  for (const auto& [key, value] : *saved)
    if (const double* d = std::get_if<double>(&value)) out[key] = *d;
  return out;
}

}  // namespace tt::testing
