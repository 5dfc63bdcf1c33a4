/*
 * Draws random touches, keys, notifications, settings and screen changes from one seeded
 * generator. Each frame's lines depend on the draws so far, on which fingers are down and on the
 * entities in the world, so a replay must make the same calls in the same order on a game in the
 * same state. Adding, dropping or reordering a draw changes everything drawn after it.
 */
#include "tests/support/random_play.h"

#include "game/base/app.h"
#include "game/ui/mt_obj.h"

#include <string_view>

namespace tt::testing {

using platform::ScriptStep;

nlohmann::json randomNotification(std::mt19937_64& rng) {
  auto pick = [&rng](std::initializer_list<const char*> options) {
    return *(options.begin() + static_cast<long>(rng() % options.size()));
  };
  switch (rng() % 8) {
    case 0:
      return {{"service", "system"}, {"event", "assets_copied"}};
    case 1:
      return {{"service", "connection"}, {"event", pick({"ready", "lost", ""})}};
    case 2:
      return {{"service", "remote_config"}, {"event", "fetched"}, {"result", rng() % 2}};
    case 3:
      return {{"service", "dev"},
              {"event", "dialog"},
              {"kind", pick({"exit", "rate_us", "no_inet", "?"})}};
    case 4:
      return {{"service", "update"},
              {"event", pick({"Immediate_close", "Flexible_close", "Last_ver"})}};
    case 5:
      return {{"service", "ads"},
              {"kind", pick({"banner", "interstitial", "consent", "video"})},
              {"action", pick({"loaded", "failed", "shown", "closed", "clicked"})},
              {"status", static_cast<int>(rng() % 3)}};
    case 6: {
      const char* status = pick({"download", "complete", "error"});
      nlohmann::json n = {{"service", "packs"}, {"status", status}};
      // Compares the text, not the pointers. Sizes go only with a download, where the downloaded
      // part stays below the total, and a path only with a completed pack; an error carries
      // neither.
      if (std::string_view(status) == "download")
        n.update({{"total_size", 4'000'000}, {"downloaded_size", rng() % 4'000'000}});
      if (std::string_view(status) == "complete") n["path"] = pick({"sound/de", "sound/fr", "x"});
      return n;
    }
    default:
      return {{"service", pick({"weather", "", "crash_log"})}, {"event", "odd"}};
  }
}

std::vector<ScriptStep> RandomPlay::linesFor(app::Session& s, uint64_t frame) {
  std::vector<ScriptStep> lines;
  auto add = [&](platform::ScriptAction a) { lines.push_back({frame, 0, std::move(a)}); };
  if (chance(12)) {
    const int f = static_cast<int>(rng_() % kPointerCount);
    // A finger that is down slides in one case of three and otherwise lifts; one that is up goes
    // down. down_ has to follow the lines added, or a lift would be sent for a finger that is not
    // touching.
    if (down_[static_cast<size_t>(f)] && chance(3)) {
      add(platform::TouchAction{f, true, randomX(), randomY()});
    } else if (down_[static_cast<size_t>(f)]) {
      add(platform::TouchAction{f, false, {}, {}});
      down_[static_cast<size_t>(f)] = false;
    } else {
      const auto [x, y] = target(s);
      add(platform::TouchAction{f, true, x, y});
      down_[static_cast<size_t>(f)] = true;
    }
  }
  // Of the keys, 5 in 6 are back, and tab and home get 1 in 12 each.
  if (chance(600)) add(platform::KeyAction{chance(6) ? (chance(2) ? "tab" : "home") : "back"});
  if (chance(150)) add(platform::NotifyAction{randomNotification(rng_)});
  if (chance(900)) {
    platform::SetAction set;
    if (chance(2)) set.online = chance(2);
    static constexpr std::array kLanguages = {"en", "de", "fr", "ru", "ar", "zh", "ja", "xx"};
    if (!set.online || chance(2)) set.device_lang = kLanguages[rng_() % kLanguages.size()];
    add(set);
  }
  // Falls on frames 899, 1799 and so on. It takes no draw, so changing the interval leaves the
  // random sequence as it is.
  if (frame % kDumpEvery == kDumpEvery - 1) add(platform::DumpAction{});
  return lines;
}

ScreenId RandomPlay::navigation(const game::Ids& ids) {
  if (!chance(400)) return kNone;
  const std::array targets = {ids.rm_menu,     ids.firstRoom,  ids.secondRoom,  ids.thirdRoom,
                              ids.rm_parental, ids.rm_langSel, ids.rm_age_input};
  const ScreenId to = targets[rng_() % targets.size()];
  // Dropped after the draw rather than left out of the list, so both settings use up the same
  // draws here. Without those two screens, 5 of 7 targets remain, and a request comes about once
  // in 400 * 7 / 5 = 560 calls.
  if (!grown_up_screens_ && (to == ids.rm_parental || to == ids.rm_langSel)) return kNone;
  return to;
}

std::pair<float, float> RandomPlay::target(app::Session& s) {
  std::vector<Entity::Box> boxes;
  s.world().forEachOf<game::mtObj>([&](const game::mtObj& e) {
    if (e.mt_enable) boxes.push_back(e.bbox());
  });
  // Random points are window pixels already and skip the view conversion below. The empty check
  // also guards the remainder by boxes.size(), which would otherwise divide by zero.
  if (boxes.empty() || chance(4)) return {randomX(), randomY()};
  const Entity::Box b = boxes[rng_() % boxes.size()];
  const ViewPort& v = s.world().view;
  const float lx = (b.left + b.right) / 2, ly = (b.top + b.bottom) / 2;
  return {v.port_x + (lx - v.x) * v.port_w / v.w, v.port_y + (ly - v.y) * v.port_h / v.h};
}

}  // namespace tt::testing
