// The notes of the cats screen: which board, cat and sound belong to each
// key number, and singing one.
#pragma once

#include <array>
#include <string_view>
#include "game/music/key_table.h"

namespace tt::game {

class App;

// One row per key: the board and cat types registered from it, the replay
// routine that plays it, its sound and the number its images carry
// ("UI/cats/board_<image>.png", "UI/cats/cat_<image>.png").
struct CatKey {
  int number;              // the key number, its row
  std::string_view board;  // board type
  std::string_view cat;    // cat type; shares the board's name ending
  std::string_view routine;
  std::string_view sound;  // looked up by name when the cat sings
  std::string_view image;
};

// By key number: do to the upper do, C4 to C5.
inline constexpr std::array<CatKey, 8> kCatKeys = {{
    {0, "secondRoomBoardFirst", "secondRoomCatFirst", "playSecondRoomFirst", "snd_second_room_1",
     "1"},
    {1, "secondRoomBoardSecond", "secondRoomCatSecond", "playSecondRoomSecond", "snd_second_room_2",
     "2"},
    {2, "secondRoomBoardThird", "secondRoomCatThird", "playSecondRoomThird", "snd_second_room_3",
     "3"},
    {3, "secondRoomBoardFourth", "secondRoomCatFourth", "playSecondRoomFourth", "snd_second_room_4",
     "4"},
    {4, "secondRoomBoardFifth", "secondRoomCatFifth", "playSecondRoomFifth", "snd_second_room_5",
     "5"},
    {5, "secondRoomBoardSixth", "secondRoomCatSixth", "playSecondRoomSixth", "snd_second_room_6",
     "6"},
    {6, "secondRoomBoardSeventh", "secondRoomCatSeventh", "playSecondRoomSeventh",
     "snd_second_room_7", "7"},
    {7, "secondRoomBoardEighth", "secondRoomCatEighth", "playSecondRoomEighth", "snd_second_room_8",
     "8"},
}};
static_assert(numberedInOrder(kCatKeys));

// Records the note of `key` (0..7) while recording and sounds it while
// gameSounds is on; a sound missing from the bank leaves the note silent but
// still recorded. Other keys do nothing.
void playSecondRoomCat(App& app, int key);

// The board and cat types.
void registerCatsTypes(App& app);

}  // namespace tt::game
