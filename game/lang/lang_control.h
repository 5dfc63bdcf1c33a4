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

// The tile grid: columns of four from top to bottom, filled left to right,
// five columns centred on the reference view, layout units. Each tile is its
// flag with the language's own name under it; the rows keep clear of the
// back button above and of the bottom edge.
inline constexpr float kTileX0 = 132, kTileY0 = 158, kTileColumnPitch = 190, kTileRowPitch = 105;
inline constexpr int kTilesPerColumn = 4;
// Flags are drawn at this scale, so a flag and its name keep a gap to the
// next row.
inline constexpr float kTileScale = 0.8f;
// The name's centre, this far below the flag's bottom edge; its size (for
// Latin names; other scripts are drawn bigger to look as big), and the
// room its line is fitted into (the column pitch; one line, whose ink
// stays clear of the next row's flag).
inline constexpr float kTileNameGap = 15;
inline constexpr int kTileNameSize = 22, kTileNameWidth = 176, kTileNameHeight = 44;
// Offline, a flag still to download keeps its colour, faded to this.
inline constexpr float kOfflineAlpha = 0.55f;
// The tick and the download badge sit this far right of a tile's centre;
// the no-network badge sits on the centre at kNoNetScale.
inline constexpr float kBadgeDx = 80, kNoNetScale = 0.7f;
// The progress bar: the empty bar centred here; the fill kBarFillDrop lower.
// The fill's pill stands kBarFillInset in from each side of its image; its
// round end is an image of its own, one frame per place of the fill's
// stripes, which repeat every as many units as it has frames.
inline constexpr float kBarX = 512, kBarY = 288, kBarFillDrop = 20, kBarFillInset = 10;
// Over the bar, which language comes and how far: its centre this far
// above the bar's (clear of the notes over the bar), fitted to one line of
// the width given.
inline constexpr float kStatusRise = 92;
inline constexpr int kStatusSize = 30, kStatusWidth = 700, kStatusHeight = 44;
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
  void onDestroy() override;
  void onScreenEnd() override;

  std::vector<std::string> lang_list;  // codes listed under "./sound/", then "en"
  std::string pending_loc;             // the language this screen downloads; "" until then
  bool load = false;                   // a download started here runs
  // Bytes downloaded and in total, as the service reported them (any JSON:
  // a value that is not a number draws as 0).
  nlohmann::json dl = 0, dl_size = 100;

  // Destroys every tile.
  void clearTiles();
  // Remakes the line over the bar ("Downloading: Deutsch 40%", in the
  // interface's language with the pack's language's own name); none when
  // no download of this screen runs. On each start and progress report,
  // not every frame.
  void showStatus();
  ImageId statusImage() const { return status_; }
  // The bar's fill, 0..1: dl / dl_size, 0 for anything that is not a
  // positive finite share.
  double fill() const;

 private:
  ImageId status_ = kNoImage;  // owned
  // The bar's pictures, loaded with the screen: not looked up by name each frame.
  ImageId back_ = kNoImage, bar_ = kNoImage, bar_end_ = kNoImage;
  int status_percent_ = -1;  // what status_ says, so an unchanged line is kept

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
  void onDestroy() override;
  void onScreenEnd() override;

  std::string locale;  // its language code
  bool online = false;
  bool download = true;  // the pack must be downloaded before use
  bool sel = false;      // the current language
  EntityId ctrl = kNoEntity;

  // Sets the code, loads the flag and makes the language's name.
  void setLocale(std::string code);
  // Offline while its pack is still needed, and not the current language:
  // drawn faded, marked with the no-network badge.
  bool greyed() const;
  ImageId nameImage() const { return name_; }

 private:
  ImageId spr_sel_ = kNoImage, spr_download_ = kNoImage, wifi_ = kNoImage;
  ImageId name_ = kNoImage;  // owned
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
