// The last recording, kept in the data folder so it outlives the run: the
// parent corner offers it as an audio file (a keepsake for the family).
//
// When a recording ends with at least one note, its sequence and the screen
// it was played on are saved in the protected map storage as kMelodyFile.
// A file that fails its check, or whose sequence or screen is not one a
// recording makes, counts as no recording (and is kept aside as
// "melody.map.damaged").
#pragma once

#include "engine/ids.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tt::game {

class App;

inline constexpr std::string_view kMelodyFile = "melody.map";

struct KeptMelody {
  std::string sequence;   // as soundSequence: four-digit entries
  ScreenId room = kNone;  // firstRoom, secondRoom or thirdRoom
};

// Saves `sequence` as played on `room`; an empty sequence or another screen
// saves nothing (the earlier recording stays).
void save_kept_melody(App& app, std::string_view sequence, ScreenId room);
std::optional<KeptMelody> load_kept_melody(App& app);

// "piano", "cats" or "animals": the instrument's word in the file name.
std::string_view instrument_of(const App& app, ScreenId room);

// The melody service's keep argument for `melody`: the file's name (made
// from the date of `now` and the instrument), the included sound of each
// key of the instrument and the notes as [step, key].
nlohmann::json melody_keep_args(const App& app, const KeptMelody& melody);

}  // namespace tt::game
