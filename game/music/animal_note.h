// The calls of the animals screen: which button, animal, sound and picture
// belong to each key number, and making one call.
#pragma once

#include "engine/ids.h"
#include "game/music/key_table.h"

#include <array>
#include <string_view>

namespace tt::game {

class App;

// One row per key: the button and animal types registered from it, the
// replay routine that plays it, its call and the animal drawn, as its
// images are named ("UI/animals/animal_<look>.png" and the button's).
struct AnimalKey {
  int number;               // the key number, its row
  std::string_view button;  // button type
  std::string_view animal;  // animal type; shares the button's name ending
  std::string_view routine;
  std::string_view sound;  // the call, by key number
  std::string_view look;
};

// By key number. Each animal is drawn as the one whose call it makes: the
// fourth howls (a wolf), the sixth moos, the seventh bleats, the eighth
// chirps. The replay routines go by position too: their animal words are
// labels and do not pick the picture.
inline constexpr std::array<AnimalKey, 8> kAnimalKeys = {{
    {0, "thirdRoomButtonFirst", "thirdRoomAnimalFirst", "playThirdRoomCat", "snd_third_room_cat",
     "cat"},
    {1, "thirdRoomButtonSecond", "thirdRoomAnimalSecond", "playThirdRoomDog", "snd_third_room_dog",
     "dog"},
    {2, "thirdRoomButtonThird", "thirdRoomAnimalThird", "playThirdRoomHorse",
     "snd_third_room_horse", "horse"},
    {3, "thirdRoomButtonFourth", "thirdRoomAnimalFourth", "playThirdRoomCow", "snd_third_room_wolf",
     "wolf"},
    {4, "thirdRoomButtonFifth", "thirdRoomAnimalFifth", "playThirdRoomDuck", "snd_third_room_duck",
     "duck"},
    {5, "thirdRoomButtonSixth", "thirdRoomAnimalSixth", "playThirdRoomGoat", "snd_third_room_cow",
     "cow"},
    {6, "thirdRoomButtonSeventh", "thirdRoomAnimalSeventh", "playThirdRoomParrot",
     "snd_third_room_goat", "goat"},
    {7, "thirdRoomButtonEighth", "thirdRoomAnimalEighth", "playThirdRoomWolf",
     "snd_third_room_parrot", "parrot"},
}};
static_assert(numberedInOrder(kAnimalKeys));

// One key's call with its sound resolved once, when the animal is made;
// kNone where the bank has no such name.
struct AnimalCall {
  int key = -1;  // 0..7; -1 calls nothing
  SoundId sound = kNone;
};

AnimalCall resolveAnimalCall(const App& app, int key);

// Records the call while recording and sounds it while gameSounds is on; a
// sound missing from the bank leaves the call silent but still recorded.
void playThirdRoomAnimal(App& app, const AnimalCall& call);

// The button and animal types.
void registerAnimalsTypes(App& app);

}  // namespace tt::game
