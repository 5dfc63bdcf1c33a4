// The notes of the piano screen: which sound and which title belong to each
// key number, and playing one.
#pragma once

#include "engine/ids.h"
#include "game/music/key_table.h"

#include <array>
#include <string_view>

namespace tt::game {

class App;

// One row per key: the key and title types registered from it, the replay
// routine that plays it, its sound and the name its images carry
// ("UI/piano/key_<note>.png", "UI/piano/title_<note>.png").
struct PianoKey {
  int number;               // the key number, its row
  std::string_view button;  // key type
  std::string_view title;   // title type
  std::string_view routine;
  std::string_view sound;
  std::string_view note;
};

// By key number: do to the upper do, C4 to C5.
inline constexpr std::array<PianoKey, 8> kPianoKeys = {{
    {0, "firstRoomDoButton", "firstRoomDoTitle", "playFirstRoomDo", "snd_first_room_piano_a", "do"},
    {1, "firstRoomReButton", "firstRoomReTitle", "playFirstRoomRe", "snd_first_room_piano_b", "re"},
    {2, "firstRoomMiButton", "firstRoomMiTitle", "playFirstRoomMi", "snd_first_room_piano_c", "mi"},
    {3, "firstRoomFaButton", "firstRoomFaTitle", "playFirstRoomFa", "snd_first_room_piano_d", "fa"},
    {4, "firstRoomSolButton", "firstRoomSolTitle", "playFirstRoomSol", "snd_first_room_piano_e",
     "sol"},
    {5, "firstRoomLaButton", "firstRoomLaTitle", "playFirstRoomLa", "snd_first_room_piano_f", "la"},
    {6, "firstRoomSiButton", "firstRoomSiTitle", "playFirstRoomSi", "snd_first_room_piano_g", "si"},
    {7, "firstRoomDo2Button", "firstRoomDo2Title", "playFirstRoomSecondDo",
     "snd_first_room_piano_h", "do2"},
}};
static_assert(numberedInOrder(kPianoKeys));

// One key's note with its ids resolved once, when the key is made; kNone
// where the bank or the registry has no such name.
struct PianoNote {
  int key = 0;  // 0..7
  SoundId sound = kNone;
  TypeId title = kNone;
};

PianoNote resolvePianoNote(const App& app, int key);

// Records the note while recording, sounds it while gameSounds is on (the
// user's sound switch does not silence notes) and bounces every title of
// its title type.
void playFirstRoomNote(App& app, const PianoNote& note);

// The key and title types, and the piano sounds in the sound bank.
void registerPianoTypes(App& app);

}  // namespace tt::game
