/*
 * Builds one ordered JSON object from the screen, the globals and the live entities, reading the
 * game without changing it. Floating-point values pass through the number overloads, which choose
 * between integer and fractional output, and screen ids pass through screenName. Members appear in
 * the order they are assigned, so moving an assignment changes the output.
 */
#include "game/base/state_dump.h"

#include "engine/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace tt::game {
namespace {

using Out = nlohmann::ordered_json;

// Whole numbers print as integers ("x":300, not 300.0).
Out number(double v) {
  constexpr double kExact = 9007199254740992.0;  // 2^53: every whole double below is exact
  // The bound also keeps the cast within int64_t. A value of exactly 2^53 fails the strict
  // comparison and stays a double, as do fractions, infinities and NaN.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < kExact)
    return static_cast<int64_t>(v);
  return v;
}

// A float at the precision it is kept in: 0.1f prints 0.1, not
// 0.10000000149011612.
Out number(float v) {
  // Writes the shortest text for the float and reads it back as a double, so the digits that
  // widening would add never appear. The double overload then decides the form: 0.1f gives 0.1,
  // 300.0f gives the integer 300.
  char text[32];
  const auto written = shortestChars(text, text + sizeof text, v);
  // Stays the plainly widened value if the text cannot be written.
  double shortest = v;
  if (written.ec == std::errc()) readNumber(text, written.ptr, shortest);
  return number(shortest);
}

// An id without a name gives null too, so a reader cannot tell it from kNone.
Out screenName(const App& app, ScreenId id) {
  const std::string_view name = app.screenName(id);
  if (id == kNone || name.empty()) return nullptr;
  return name;
}

// Starts as JSON null and becomes an object at the first assignment.
Out globals(const App& app) {
  const Globals& g = app.g;
  Out out;
  out["ad"] = g.ad;
  out["initialize"] = g.initialize;
  out["remote_init"] = g.remote_init;
  out["project_directory"] = g.project_directory;
  out["room_next_"] = screenName(app, g.room_next_);
  out["room_pre"] = screenName(app, g.room_pre);
  out["recordedRoom"] = screenName(app, g.recordedRoom);
  out["sound"] = g.sound;
  out["music"] = g.music;
  out["current_mod"] = g.current_mod;
  out["run_count"] = g.run_count;
  out["auto_lang"] = g.auto_lang;
  out["priority"] = g.priority;
  out["show_age_window"] = g.show_age_window;
  out["show_inter_in_music"] = g.show_inter_in_music;
  out["ref_width"] = number(g.ref_width);
  out["ref_height"] = number(g.ref_height);
  out["max_width"] = number(g.max_width);
  out["max_height"] = number(g.max_height);
  out["game_width"] = number(g.game_width);
  out["game_height"] = number(g.game_height);
  out["view_x"] = number(g.view_x);
  out["view_y"] = number(g.view_y);
  out["display_w"] = number(g.display_w);
  out["display_h"] = number(g.display_h);
  out["soundSequence"] = g.soundSequence;
  out["soundRecord"] = g.soundRecord;
  out["soundReplay"] = g.soundReplay;
  out["pausedReplay"] = g.pausedReplay;
  out["backgroundMusic"] = g.backgroundMusic;
  out["gameSounds"] = g.gameSounds;
  out["visited_room_counter"] = g.visited_room_counter;
  out["animalSpeed"] = number(g.animalSpeed);
  return out;
}

Out entity(const Entity& e) {
  Out out;
  out["type"] = e.typeInfo().name;
  out["id"] = e.serial();
  out["x"] = number(e.x);
  out["y"] = number(e.y);
  out["depth"] = e.depth;
  out["frame"] = e.frameIndex();
  out["xscale"] = number(e.xscale);
  out["yscale"] = number(e.yscale);
  out["alpha"] = number(e.alpha);
  const Entity::Box box = e.bbox();
  // Order is left, top, right, bottom: edges, not a width and height.
  out["bbox"] =
      Out::array({number(box.left), number(box.top), number(box.right), number(box.bottom)});
  // An explicit array, so that an entity without timers would print [] rather than null.
  Out timers = Out::array();
  for (int t : e.timer) timers.push_back(t);
  out["timers"] = std::move(timers);
  return out;
}

// Live entities in creation order (a persistent screen's entities rejoin
// the frame order at its end).
std::vector<const Entity*> liveEntities(const App& app) {
  // The pointers are borrowed from the world and hold only while no entity is destroyed; dumpState
  // uses them at once.
  std::vector<const Entity*> live;
  app.world.forEachLive([&](const Entity& e) { live.push_back(&e); });
  // Sorting by serial keeps the output independent of the frame order.
  std::sort(live.begin(), live.end(),
            [](const Entity* a, const Entity* b) { return a->serial() < b->serial(); });
  return live;
}

}  // namespace

nlohmann::ordered_json dumpState(const App& app) {
  Out state;
  state["screen"] = screenName(app, app.screen());
  state["globals"] = globals(app);
  // With no live entity this prints [] instead of null.
  Out entities = Out::array();
  for (const Entity* e : liveEntities(app)) entities.push_back(entity(*e));
  state["entities"] = std::move(entities);
  return state;
}

}  // namespace tt::game
