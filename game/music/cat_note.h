// The notes of the cats screen: which board, cat and sound belong to each
// key number, and singing one.
#pragma once

#include <array>
#include <string_view>

namespace tt::game {

class App;

struct CatKey {
  std::string_view board;  // board type
  std::string_view cat;    // cat type; shares the board's name ending
  std::string_view sound;  // looked up by name when the cat sings
};

// By key number: do to the upper do, C4 to C5.
inline constexpr std::array<CatKey, 8> kCatKeys = {{
    {"secondRoomBoardFirst", "secondRoomCatFirst", "snd_second_room_1"},
    {"secondRoomBoardSecond", "secondRoomCatSecond", "snd_second_room_2"},
    {"secondRoomBoardThird", "secondRoomCatThird", "snd_second_room_3"},
    {"secondRoomBoardFourth", "secondRoomCatFourth", "snd_second_room_4"},
    {"secondRoomBoardFifth", "secondRoomCatFifth", "snd_second_room_5"},
    {"secondRoomBoardSixth", "secondRoomCatSixth", "snd_second_room_6"},
    {"secondRoomBoardSeventh", "secondRoomCatSeventh", "snd_second_room_7"},
    {"secondRoomBoardEighth", "secondRoomCatEighth", "snd_second_room_8"},
}};

// Records the note of `key` (0..7) while recording and sounds it while
// gameSounds is on; a sound missing from the bank leaves the note silent but
// still recorded. Other keys do nothing.
void playSecondRoomCat(App& app, int key);

// The board and cat types.
void registerCatsTypes(App& app);

}  // namespace tt::game
