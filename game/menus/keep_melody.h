// The parent corner's "Keep our melody" pill: shown while a recording is
// kept (game/music/kept_melody.h), it asks the melody service to render
// that recording to an audio file, shows the render's progress on itself
// and says in a dialog where the file went, or why it could not go.
#pragma once

#include "game/menus/parent_corner.h"

namespace tt::game {

// Above the switches, left of the background's sun and below its cloud.
inline constexpr CornerSpot kCornerKeepSpot{440, 100};
// The label sits right of the note and heart at the pill's left end.
inline constexpr float kKeepTextDx = 52;

class btnKeepMelody : public btn {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onScreenEnd() override;
  void onUser(int n) override;
  void onNotify(const nlohmann::json& notification) override;
  void onDraw() override;

  bool busy = false;   // a render runs for this pill
  float progress = 0;  // of that render, 0..1

 private:
  void dropLabel();
};

// The pill, on rm_parental, when a recording is kept.
void create_keep_melody(App& app);

}  // namespace tt::game
