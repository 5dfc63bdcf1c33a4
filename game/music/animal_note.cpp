/*
 * Makes the calls of the animals screen and registers its types. resolveAnimalCall turns a key
 * number into a call that carries its sound id, and playThirdRoomAnimal works from that call
 * alone, so playing needs no lookup by name.
 */
#include "game/music/animal_note.h"

#include "game/base/app.h"
#include "game/music/sequencer.h"
#include "game/music/third_room_animal.h"
#include "game/music/third_room_button.h"

namespace tt::game {

AnimalCall resolveAnimalCall(const App& app, int key) {
  AnimalCall call;
  // The table has eight rows, so 0 to 7 pass; -1 or 8 returns the default call, whose key of -1
  // makes playThirdRoomAnimal return before it records.
  if (key < 0 || key >= static_cast<int>(kAnimalKeys.size())) return call;
  call.key = key;
  call.sound = app.world.sounds().find(kAnimalKeys[static_cast<size_t>(key)].sound);
  return call;
}

void playThirdRoomAnimal(App& app, const AnimalCall& call) {
  if (call.key < 0) return;
  if (isRecording(app)) recordNote(app, call.key);
  const SoundBank& sounds = app.world.sounds();
  if (app.g.gameSounds && sounds.valid(call.sound))
    app.platform().audio().play(call.sound, sounds.get(call.sound), 0, false);
}

// The calls' sounds are registered with the app's included sounds.
void registerAnimalsTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<thirdRoomButton>("thirdRoomButton");
  addKeyTypes<thirdRoomKeyButton, thirdRoomButton>(types, kAnimalKeys, &AnimalKey::button);
  types.add<thirdRoomAnimal>("thirdRoomAnimal");
  addKeyTypes<thirdRoomKeyAnimal, thirdRoomAnimal>(types, kAnimalKeys, &AnimalKey::animal);
}

}  // namespace tt::game
