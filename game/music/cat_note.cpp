/*
 * Records and sounds one cat note per call, finding the sound by its name in kCatKeys each time.
 */
#include "game/music/cat_note.h"

#include "game/base/app.h"
#include "game/music/sequencer.h"

namespace tt::game {

void playSecondRoomCat(App& app, int key) {
  if (key < 0 || key >= static_cast<int>(kCatKeys.size())) return;
  if (isRecording(app)) recordNote(app, key);
  // Checked after recording, so notes sung with gameSounds off still enter the recording.
  if (!app.g.gameSounds) return;
  const SoundBank& sounds = app.world.sounds();
  const SoundId sound = sounds.find(kCatKeys[static_cast<size_t>(key)].sound);
  if (!sounds.valid(sound)) return;
  app.platform().audio().play(sound, sounds.get(sound), 0, false);
}

}  // namespace tt::game
