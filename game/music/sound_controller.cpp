/*
 * Sets the sequencer's shared globals to idle, resolves the routines its schedule will call, and
 * starts or stops that schedule. The routines must be registered before the entity is created,
 * since the lookup is not repeated. Recording and replay reach the entity through the finder and
 * run its two timer handlers directly.
 */
#include "game/music/sound_controller.h"

#include "game/base/helpers.h"

#include <string>
#include <vector>

namespace tt::game {

void soundController::onCreate() {
  Globals& gl = g();
  gl.gameSounds = true;
  gl.soundRecord = false;
  gl.soundSequence.clear();
  gl.soundReplay = false;
  gl.pausedReplay = false;
  gl.notesList.clear();
  gl.recordedRoom = kNone;
  gl.backgroundMusic = false;

  const RoutineRegistry& routines = world().routines();
  stop_record = routines.find("stopRecord");
  stop_replay = routines.find("stopReplay");
  for (int c = 0; c < kColumnCount; ++c)
    for (int k = 0; k < kKeyCount; ++k)
      entry_routines[static_cast<size_t>(c)][static_cast<size_t>(k)] =
          routines.find(replayRoutineName(c, k));
}

void soundController::onDestroy() {
  std::vector<std::string>().swap(g().notesList);
}

void soundController::onTimer(int n) {
  if (n == kStartTimer) {
    // Moments already in the schedule are kept: startRecord and playReplay add theirs before
    // running this handler.
    Schedule& s = world().attachSchedule(*this);
    s.position = 0;
    s.speed = 1;
    s.running = true;
    s.loop = false;
    return;
  }
  if (n == kStopTimer) {
    if (Schedule* s = world().scheduleOf(id())) {
      s->position = 0;
      s->running = false;
      s->clear();
    }
    dlog(app(), "soundController: alarm 1");
  }
}

soundController* findSoundController(App& app) {
  World& w = app.world;
  return static_cast<soundController*>(w.first(w.types().idOf<soundController>()));
}

}  // namespace tt::game
