// The calls of the animals screen: which button, animal, sound and picture
// belong to each key number, and making one call.
#pragma once

#include "engine/ids.h"

#include <array>
#include <string_view>

namespace tt::game {

class App;

struct AnimalKey {
  std::string_view button;  // button type
  std::string_view animal;  // animal type; shares the button's name ending
  std::string_view sound;   // the call, by key number
  std::string_view look;    // the animal drawn, as its images are named
};

// By key number. Each animal is drawn as the one whose call it makes: the
// fourth howls (a wolf), the sixth moos, the seventh bleats, the eighth
// chirps; the replay routines' animal words do not pick the picture.
inline constexpr std::array<AnimalKey, 8> kAnimalKeys = {{
    {"thirdRoomButtonFirst", "thirdRoomAnimalFirst", "snd_third_room_cat", "cat"},
    {"thirdRoomButtonSecond", "thirdRoomAnimalSecond", "snd_third_room_dog", "dog"},
    {"thirdRoomButtonThird", "thirdRoomAnimalThird", "snd_third_room_horse", "horse"},
    {"thirdRoomButtonFourth", "thirdRoomAnimalFourth", "snd_third_room_wolf", "wolf"},
    {"thirdRoomButtonFifth", "thirdRoomAnimalFifth", "snd_third_room_duck", "duck"},
    {"thirdRoomButtonSixth", "thirdRoomAnimalSixth", "snd_third_room_cow", "cow"},
    {"thirdRoomButtonSeventh", "thirdRoomAnimalSeventh", "snd_third_room_goat", "goat"},
    {"thirdRoomButtonEighth", "thirdRoomAnimalEighth", "snd_third_room_parrot", "parrot"},
}};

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
