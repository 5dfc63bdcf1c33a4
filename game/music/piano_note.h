// The notes of the piano screen: which sound and which title belong to each
// key number, and playing one.
#pragma once

#include "engine/ids.h"

#include <array>
#include <string_view>

namespace tt::game {

class App;

struct PianoKey {
  std::string_view button;  // key type
  std::string_view sound;
  std::string_view title;  // title type
  std::string_view note;   // the note's name, as its images are named
};

// By key number: do to the upper do, C4 to C5.
inline constexpr std::array<PianoKey, 8> kPianoKeys = {{
    {"firstRoomDoButton", "snd_first_room_piano_a", "firstRoomDoTitle", "do"},
    {"firstRoomReButton", "snd_first_room_piano_b", "firstRoomReTitle", "re"},
    {"firstRoomMiButton", "snd_first_room_piano_c", "firstRoomMiTitle", "mi"},
    {"firstRoomFaButton", "snd_first_room_piano_d", "firstRoomFaTitle", "fa"},
    {"firstRoomSolButton", "snd_first_room_piano_e", "firstRoomSolTitle", "sol"},
    {"firstRoomLaButton", "snd_first_room_piano_f", "firstRoomLaTitle", "la"},
    {"firstRoomSiButton", "snd_first_room_piano_g", "firstRoomSiTitle", "si"},
    {"firstRoomDo2Button", "snd_first_room_piano_h", "firstRoomDo2Title", "do2"},
}};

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
