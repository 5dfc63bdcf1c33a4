#include "game/music/animal_note.h"

#include "game/app/app.h"
#include "game/music/sequencer.h"
#include "game/music/third_room_animal.h"
#include "game/music/third_room_button.h"

namespace tt::game {

AnimalCall resolveAnimalCall(const App& app, int key) {
  AnimalCall call;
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
  types.add<thirdRoomButtonFirst, thirdRoomButton>("thirdRoomButtonFirst");
  types.add<thirdRoomButtonSecond, thirdRoomButton>("thirdRoomButtonSecond");
  types.add<thirdRoomButtonThird, thirdRoomButton>("thirdRoomButtonThird");
  types.add<thirdRoomButtonFourth, thirdRoomButton>("thirdRoomButtonFourth");
  types.add<thirdRoomButtonFifth, thirdRoomButton>("thirdRoomButtonFifth");
  types.add<thirdRoomButtonSixth, thirdRoomButton>("thirdRoomButtonSixth");
  types.add<thirdRoomButtonSeventh, thirdRoomButton>("thirdRoomButtonSeventh");
  types.add<thirdRoomButtonEighth, thirdRoomButton>("thirdRoomButtonEighth");
  types.add<thirdRoomAnimal>("thirdRoomAnimal");
  types.add<thirdRoomAnimalFirst, thirdRoomAnimal>("thirdRoomAnimalFirst");
  types.add<thirdRoomAnimalSecond, thirdRoomAnimal>("thirdRoomAnimalSecond");
  types.add<thirdRoomAnimalThird, thirdRoomAnimal>("thirdRoomAnimalThird");
  types.add<thirdRoomAnimalFourth, thirdRoomAnimal>("thirdRoomAnimalFourth");
  types.add<thirdRoomAnimalFifth, thirdRoomAnimal>("thirdRoomAnimalFifth");
  types.add<thirdRoomAnimalSixth, thirdRoomAnimal>("thirdRoomAnimalSixth");
  types.add<thirdRoomAnimalSeventh, thirdRoomAnimal>("thirdRoomAnimalSeventh");
  types.add<thirdRoomAnimalEighth, thirdRoomAnimal>("thirdRoomAnimalEighth");
}

}  // namespace tt::game
