// The soak's generator: random play drawn from the game as it is, one
// frame's script lines at a time, and now and then a screen to ask the
// game's navigation for. Seeded, so a replay draws the same.
#pragma once

#include "app/headless_session.h"
#include "game/base/app.h"
#include "platform/common/script.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace tt::testing {

inline constexpr int kPlayWindowW = 1024, kPlayWindowH = 575;
inline constexpr uint64_t kDumpEvery = 900;  // a state line in the trace, for the replay's hash

// Notifications of every service, each with members drawn at random
// (sometimes wrong ones, as a damaged device might send).
nlohmann::json randomNotification(std::mt19937_64& rng);

// Up to five fingers on the interface entities on screen (and anywhere),
// the back, tab and home keys, every service's notifications, the device
// language and the network.
class RandomPlay {
 public:
  // Without `grown_up_screens` the navigation never asks for the parent
  // corner or the language screen: they are reached only through the gate.
  explicit RandomPlay(uint64_t seed, bool grown_up_screens = true)
      : rng_(seed), grown_up_screens_(grown_up_screens) {}

  std::vector<platform::ScriptStep> linesFor(app::Session& s, uint64_t frame);

  // A screen to ask the game's navigation for, or kNone; drawn after the
  // lines, from the same sequence, so a replay asks at the same frames.
  ScreenId navigation(const game::Ids& ids);

 private:
  bool chance(uint64_t one_in) { return rng_() % one_in == 0; }
  float randomX() { return static_cast<float>(rng_() % kPlayWindowW); }
  float randomY() { return static_cast<float>(rng_() % kPlayWindowH); }
  // Mostly the middle of an interface entity, so buttons, keys and the
  // transport are pressed; sometimes anywhere.
  std::pair<float, float> target(app::Session& s);

  std::mt19937_64 rng_;
  bool grown_up_screens_;
  std::array<bool, kPointerCount> down_{};
};

}  // namespace tt::testing
