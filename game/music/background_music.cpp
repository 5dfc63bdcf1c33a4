/*
 * Starts, stops and measures one tune, looked up by name on each call. The backgroundMusic flag
 * follows the start and stop calls, not the sound itself.
 */
#include "game/music/background_music.h"

#include "game/base/app.h"

#include <string_view>

namespace tt::game {

namespace {
constexpr std::string_view kTune = "snd_noteSound";
constexpr int kTunePriority = 0;
}  // namespace

void startBackgroundMusic(App& app) {
  app.g.backgroundMusic = true;
  const SoundBank& bank = app.world.sounds();
  const SoundId tune = bank.find(kTune);
  // The flag is already set, so it stays true even when the bank lacks the tune and nothing plays.
  if (!bank.valid(tune)) return;
  app.platform().audio().play(tune, bank.get(tune), kTunePriority, false);
}

void stopBackgroundMusic(App& app) {
  app.g.backgroundMusic = false;
  const SoundId tune = app.world.sounds().find(kTune);
  if (tune != kNone) app.platform().audio().stopSound(tune);
}

double backgroundMusicSeconds(const App& app) {
  const SoundBank& bank = app.world.sounds();
  const SoundId tune = bank.find(kTune);
  return bank.valid(tune) ? bank.get(tune).length_seconds : 0;
}

}  // namespace tt::game
