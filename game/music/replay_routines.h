// The replay entry routines: one per key and music screen, each making that
// key's entities react as if tapped (their trigger handler, multi_touch.h, runs at once).
#pragma once

#include <string_view>

namespace tt::game {

class App;

// Columns of the entry table: the screen a replay runs on picks one.
inline constexpr int kPianoColumn = 0;    // firstRoom
inline constexpr int kCatsColumn = 1;     // secondRoom
inline constexpr int kAnimalsColumn = 2;  // thirdRoom and any other screen
inline constexpr int kColumnCount = 3;
inline constexpr int kKeyCount = 8;  // key numbers 0..7

// Name of the entry routine for `key` (0..7) in `column`; "" outside the table.
std::string_view replayRoutineName(int column, int key);

// Registers the 24 entry routines by name.
void addReplayRoutines(App& app);

}  // namespace tt::game
