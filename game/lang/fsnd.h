// The voice player: plays one file of the current language's sound pack
// (falling back to the English voices among the included files), watches
// the playback and calls its creator back once, when the sound has ended
// (after a pause of `pd` frames), stalled or was not found. A change of
// screen ends it silently.
//
// Use: create an fsnd, set `name` and, as needed, `callback` and pd,
// then run its custom handler kVoiceStart.
#pragma once

#include "game/base/app.h"
#include "game/base/callback.h"

#include <string>

namespace tt::game {

inline constexpr int kVoiceStart = 0;       // custom handler that starts the playback
inline constexpr int kVoicePauseTimer = 0;  // the pause after the end, then the callback
// Frames without a change of the play position after which the sound
// counts as stalled.
inline constexpr int kVoiceStallFrames = 10;
inline constexpr int kVoicePriority = 10;

class fsnd : public Obj {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onFrame() override;
  void onTimer(int n) override;
  void onDestroy() override;
  void onScreenEnd() override;

  // Set by the creator.
  std::string name;  // relative to the language folder; ".ogg" when without extension
  Callback callback;
  int pd = 0;  // frames between the sound's end and the callback

  // Working state.
  std::string f_name;  // the file chosen
  SoundId stream = kNone;
  VoiceId voice = kNoVoice;
  bool is_set = false;      // the playback is watched
  bool is_playing = false;  // the position has been seen above 0
  double last_pos = 0;
  int still_frames = 0;

 private:
  void start();
  // Destroys the player, then runs the callback.
  void finish();
  void callBack();
  void stopSound();
};

}  // namespace tt::game
