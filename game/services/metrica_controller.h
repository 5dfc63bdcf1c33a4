// The session metrics: one entity for the whole run. It reports the start of
// the run, a heartbeat every 300 frames, each screen's enter and end with the
// time spent there, first visits ever to each screen, and the advert counters.
//
// The ads controller calls the counter routines on the controller entity
// (world.first of the type); each reports "ads_counter" with the routine's
// name and its running number, then the same name with "tick".
#pragma once

#include "game/base/app.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace tt::game {

inline constexpr std::string_view kDiscoveredRoomsFile = "misc/discovered_rooms.map";

// The screens seen at least once in this installation: {"rooms": {name: 1},
// "file_name": kDiscoveredRoomsFile}, saved whole at each new discovery.
class DiscoveredRooms {
 public:
  DiscoveredRooms();
  ~DiscoveredRooms();
  DiscoveredRooms(const DiscoveredRooms&) = delete;
  DiscoveredRooms& operator=(const DiscoveredRooms&) = delete;

  // Replaces the record with the saved one; a missing or damaged file (or a
  // document that is not a record) leaves it empty.
  void load(App& app);
  bool check_discover(std::string_view name) const;
  // Marks the screen seen, saves the record and reports "discovered".
  void discover_room(App& app, std::string_view name);
  const nlohmann::json& data() const { return *data_; }

 private:
  std::unique_ptr<nlohmann::json> data_;  // never null
};

class metrica_controller : public Obj {
 public:
  static constexpr int kHeartbeatTimer = 0;
  static constexpr int kHeartbeatFrames = 300;      // 10 seconds
  static constexpr int kBannerMinuteFrames = 1800;  // 60 seconds of visible banner

  void onCreate() override;
  void onFrame() override;
  void onTimer(int n) override;
  void onScreenStart() override;
  void onScreenEnd() override;

  // Advert counters, for the ads controller.
  void before_banner();
  void show_banner();
  void after_banner();
  void before_inter();
  void after_inter();
  void no_fill(std::string_view kind);  // "inter" or "banner"
  void banner_show_time();

  int time_in_room = 0;  // frames since the last reported screen end
  int time_banner = 0;   // frames of visible banner since the last banner minute
  bool banner_vis = false;
  int banner_minute = 0;
  int banner_count = 0;
  int inter_count = 0;
  DiscoveredRooms discovered_struct;

 private:
  bool counted() const;  // the current screen is reported (not rm_free_res)
  void sendCounter(std::string_view routine, int value);
};

// Whole minutes since start, any started minute counted (0 only at 0 ms).
int64_t minutes_since_start(int64_t ms);
// Time in a screen in tens of seconds, any started ten counted.
int tens_of_seconds(int frames);

}  // namespace tt::game
