/*
 * Turns the run's events into analytics messages, using frame counts as the clock. Each counted
 * screen sends its enter and end, and a screen not yet in the saved record is added to it and
 * reported once. time_in_room and time_banner grow in onFrame and go back to zero when they are
 * reported. The advert routines are called from outside in matching order: a "before" call raises
 * a count, and the later calls for the same advert repeat it.
 */
#include "game/services/metrica_controller.h"

#include "game/base/settings.h"
#include "game/services/analytics.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace tt::game {

namespace {

constexpr int64_t kFramesPerSecond = 30;
constexpr int64_t kMsPerMinute = 60000;
constexpr int kFramesPerTen = 300;  // ten seconds

nlohmann::json emptyRecord() {
  return {{"rooms", nlohmann::json::object()}, {"file_name", kDiscoveredRoomsFile}};
}

bool isRecord(const nlohmann::json& doc) {
  // The tests run in this order because reading a missing key from a const document is not
  // allowed; contains guards the lookup.
  return doc.is_object() && doc.contains("rooms") && doc["rooms"].is_object();
}

// Frames are the clock: it starts with the app and is the same headless.
int64_t msSinceStart(const App& app) {
  // Widened to 64 bits and multiplied before dividing, to keep the fraction of a second: 45 frames
  // give 1500 ms, not 1000.
  return static_cast<int64_t>(app.world.frameNumber()) * 1000 / kFramesPerSecond;
}

}  // namespace

int64_t minutes_since_start(int64_t ms) {
  if (ms <= 0) return 0;
  // Adding one less than a minute rounds up: 60000 ms gives 1 and 60001 ms gives 2.
  return (ms + kMsPerMinute - 1) / kMsPerMinute;
}

int tens_of_seconds(int frames) {
  if (frames <= 0) return 0;
  // Rounds up in the same way: 300 frames give 1 and 301 give 2.
  return (frames + kFramesPerTen - 1) / kFramesPerTen;
}

DiscoveredRooms::DiscoveredRooms() : data_(std::make_unique<nlohmann::json>(emptyRecord())) {}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// whole type to delete it.
DiscoveredRooms::~DiscoveredRooms() = default;

void DiscoveredRooms::load(App& app) {
  *data_ = emptyRecord();
  std::optional<nlohmann::json> saved = load_struct(app, kDiscoveredRoomsFile);
  if (!saved) return;
  if (!isRecord(*saved)) {
    // JSON of another shape is as damaged as text that is not JSON.
    damaged_struct(app, kDiscoveredRoomsFile, "not a record of rooms");
    return;
  }
  *data_ = std::move(*saved);
  // Saves always go to our own file, whatever the stored record names.
  (*data_)["file_name"] = kDiscoveredRoomsFile;
}

bool DiscoveredRooms::check_discover(std::string_view name) const {
  // The const view keeps operator[] from adding a key during a mere lookup. It relies on "rooms"
  // being there, which emptyRecord and isRecord ensure.
  const nlohmann::json& rooms = std::as_const(*data_)["rooms"];
  const auto it = rooms.find(name);
  if (it == rooms.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  // A value of any other type, such as a string, counts as seen; only null does not.
  return !it->is_null();
}

void DiscoveredRooms::discover_room(App& app, std::string_view name) {
  (*data_)["rooms"][std::string(name)] = 1;
  save_struct(app, *data_, kDiscoveredRoomsFile);
  send_event(app, {"discovered", name});
}

void metrica_controller::onCreate() {
  time_in_room = 0;
  time_banner = 0;
  banner_vis = false;
  g().visited_room_counter = 0;
  timer[kHeartbeatTimer] = kHeartbeatFrames;
  App& a = app();
  send_event(a, {"new_session"});
  send_event(a, {"session_numb", g().run_count});
  discovered_struct.load(a);
  banner_minute = 0;
  banner_count = 0;
  inter_count = 0;
}

void metrica_controller::onTimer(int n) {
  if (n != kHeartbeatTimer) return;
  App& a = app();
  send_event(a, {"session"});
  send_event(a, {"10_counter", a.screenName(a.screen())});
  // Armed again at each beat, which keeps the heartbeat going through the run.
  timer[kHeartbeatTimer] = kHeartbeatFrames;
}

void metrica_controller::onFrame() {
  ++time_in_room;
  if (!banner_vis) return;
  ++time_banner;
  // An exact match is enough because the count rises by one and banner_show_time resets it. Hiding
  // the banner does not reset it, so 1000 frames in one showing and 800 in the next make a full
  // minute.
  if (time_banner == kBannerMinuteFrames) banner_show_time();
}

bool metrica_controller::counted() const {
  const ScreenId screen = app().screen();
  return screen != kNone && screen != app().ids.rm_free_res;
}

void metrica_controller::onScreenStart() {
  if (!counted()) return;
  App& a = app();
  const std::string_view name = a.screenName(a.screen());
  send_event(a, {"funnel", name, "enter", minutes_since_start(msSinceStart(a))});
  // Raised on entry so that the user_flow event sent at the end of this screen carries this
  // visit's number.
  ++g().visited_room_counter;
  if (!discovered_struct.check_discover(name)) discovered_struct.discover_room(a, name);
}

void metrica_controller::onScreenEnd() {
  if (!counted()) return;
  App& a = app();
  const std::string_view name = a.screenName(a.screen());
  send_event(a, {"user_flow", g().run_count, g().visited_room_counter, name,
                 tens_of_seconds(time_in_room)});
  // Reset only here, after the event has used it. Frames spent on a screen that is not counted
  // therefore go into the next counted one.
  time_in_room = 0;
  send_event(a, {"funnel", name, "end", minutes_since_start(msSinceStart(a))});
}

void metrica_controller::sendCounter(std::string_view routine, int value) {
  App& a = app();
  send_event(a, {"ads_counter", routine, value});
  send_event(a, {"ads_counter", routine, "tick"});
}

// The first banner sends 1 here, and show_banner and after_banner then send 1 as well, until the
// next call raises it to 2.
void metrica_controller::before_banner() {
  ++banner_count;
  sendCounter("before_banner", banner_count);
}

void metrica_controller::show_banner() {
  banner_vis = true;
  sendCounter("show_banner", banner_count);
}

void metrica_controller::after_banner() {
  banner_vis = false;
  sendCounter("after_banner", banner_count);
}

void metrica_controller::before_inter() {
  ++inter_count;
  sendCounter("before_inter", inter_count);
}

void metrica_controller::after_inter() {
  sendCounter("after_inter", inter_count);
}

void metrica_controller::no_fill(std::string_view kind) {
  // Sends the kind of advert instead of a running number, so it bypasses sendCounter and has no
  // "tick".
  send_event(app(), {"ads_counter", "no_fill", kind});
}

void metrica_controller::banner_show_time() {
  ++banner_minute;
  time_banner = 0;
  sendCounter("banner_show_time", banner_minute);
}

}  // namespace tt::game
