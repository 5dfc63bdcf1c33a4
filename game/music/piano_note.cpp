/*
 * Splits a piano note in two: resolvePianoNote looks the names up once, and playFirstRoomNote then
 * works from the stored ids alone.
 */
#include "game/music/piano_note.h"

#include "game/base/app.h"
#include "game/music/first_room_title.h"
#include "game/music/sequencer.h"

namespace tt::game {

PianoNote resolvePianoNote(const App& app, int key) {
  PianoNote note;
  // An out-of-range key gives the default note: key 0, no sound and no title.
  if (key < 0 || key >= static_cast<int>(kPianoKeys.size())) return note;
  const PianoKey& k = kPianoKeys[static_cast<size_t>(key)];
  note.key = key;
  note.sound = app.world.sounds().find(k.sound);
  note.title = app.world.types().find(k.title);
  return note;
}

void playFirstRoomNote(App& app, const PianoNote& note) {
  // Comes before the sound test, so a note is recorded even while gameSounds is off.
  if (isRecording(app)) recordNote(app, note.key);
  if (app.g.gameSounds && app.world.sounds().valid(note.sound))
    app.platform().audio().play(note.sound, app.world.sounds().get(note.sound), 0, false);
  app.world.forEach(note.title,
                    [](Entity& title) { title.runTimer(firstRoomTitle::kShrinkTimer); });
}

}  // namespace tt::game
