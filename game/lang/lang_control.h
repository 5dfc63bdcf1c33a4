// The language screen rm_langSel: its controller lang_control (the language
// list, the tiles, the network poll, the download and its progress bar), the
// tiles btn_lang, and the back button btn_loc_back.
//
// Two states. Choosing: the tiles are shown. Downloading (`load`): the tiles
// are gone and the bar shows the download this screen started. An "error"
// brings the tiles back with the "no_inet" dialog, a "complete" makes the
// language current and returns to the menu, and the back button cancels any
// download and returns to the menu from either state.
#pragma once

#include "game/ui/btn.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tt::game {

// Custom handler of lang_control that (re)builds the tiles.
inline constexpr int kBuildTiles = 0;
// Timer of lang_control that polls the network, and its period (5 s).
inline constexpr int kNetPollTimer = 0;
inline constexpr int kNetPollFrames = 150;

// The tile grid: columns of five from top to bottom, filled left to right,
// layout units of the reference view.
inline constexpr float kTileX0 = 145, kTileY0 = 170, kTileColumnPitch = 245, kTileRowPitch = 90;
inline constexpr int kTilesPerColumn = 5;
// Flags are drawn at this scale, so rows 90 units apart keep a gap.
inline constexpr float kTileScale = 0.85f;
// The tick and the download badge sit this far right of a tile's centre;
// the no-network badge sits on the centre at kNoNetScale.
inline constexpr float kBadgeDx = 80, kNoNetScale = 0.7f;
// The progress bar: the empty bar centred here; the fill kBarFillDrop lower.
inline constexpr float kBarX = 512, kBarY = 288, kBarFillDrop = 20;
// Where the screen's layout puts the back button (top-left, anchored to
// that corner) and the controller.
inline constexpr float kLocBackX = 64, kLocBackY = 64;

class lang_control : public Obj {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onTimer(int n) override;
  void onNotify(const nlohmann::json& note) override;
  void onDraw() override;

  std::vector<std::string> lang_list;  // codes listed under "./sound/", then "en"
  std::string pending_loc;             // the language this screen downloads; "" until then
  bool load = false;                   // a download started here runs
  // Bytes downloaded and in total, as the service reported them (any JSON:
  // a value that is not a number draws as 0).
  nlohmann::json dl = 0, dl_size = 100;

  // Destroys every tile.
  void clearTiles();
  // The bar's fill, 0..1: dl / dl_size, 0 for anything that is not a
  // positive finite share.
  double fill() const;

 private:
  void buildTiles();
  void onError();
  void onComplete();
};

class btn_lang : public btn {
 public:
  void onCreate() override;
  void onPress() override;
  void onUser(int n) override;
  void onDraw() override;

  std::string locale;  // its language code
  bool online = false;
  bool download = true;  // the pack must be downloaded before use
  bool sel = false;      // the current language
  EntityId ctrl = kNoEntity;

  // Sets the code and loads the flag.
  void setLocale(std::string code);
  // Offline while its pack is still needed, and not the current language:
  // drawn grey under the no-network badge.
  bool greyed() const;

 private:
  ImageId spr_sel_ = kNoImage, spr_download_ = kNoImage, wifi_ = kNoImage;
};

class btn_loc_back : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onBackKey() override;
};

// The screen's own creation step: the view, then its "enter" event.
void lang_screen_created(App& app);

}  // namespace tt::game
