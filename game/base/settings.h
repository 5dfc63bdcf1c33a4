// The game's saved maps (user settings, first-time analytics flags, update
// prompt state) and plain JSON structure files.
//
// Maps live in the protected map storage and are loaded once per run by
// get_setting. A missing or damaged map is replaced by its defaults (a
// damaged file is kept aside first, as "<name>.damaged"); a file that is
// there but cannot be read is never overwritten: the run goes on with the
// defaults in memory and does not save that file.
#pragma once

#include "engine/value.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tt::game {

class App;

inline constexpr std::string_view kSettingFile = "setting.json";
inline constexpr std::string_view kMetricaFile = "metrica.json";
inline constexpr std::string_view kUpdFile = "upd.map";

// The date stored for "the flexible update prompt was never closed".
DateTime neverShownDate();

ValueMap defaultSettings();
ValueMap defaultMetrica();  // every first-time flag false
ValueMap defaultUpdMap();

// Loads (or creates) the three maps and sets setting, metrica, updMap,
// music, sound, current_mod, run_count and auto_lang; counts this run under
// "run" and saves all three files. Once per run, before anything reads them.
void get_setting(App& app);

// Writes "lang", "sound" and "music" from the globals into the settings map
// and saves the whole map.
void save_settings(App& app);

// How an update prompt ended: "Immediate_close", "Flexible_close" or
// "Last_ver"; anything else changes nothing.
void apply_update_outcome(App& app, std::string_view outcome);

// Writes `value` as JSON text, the whole content of `file` in the data
// folder (missing folders are created). Returns `value`; a failed write is
// not reported.
nlohmann::json save_struct(App& app, const nlohmann::json& value, std::string_view file);

// The JSON on the first line of `file`; nullopt when the file is missing,
// cannot be read or that line is not JSON (nested too deep counts as not
// JSON; these with one debug line), so the caller keeps its defaults. Such
// a damaged file is kept aside first.
std::optional<nlohmann::json> load_struct(App& app, std::string_view file);
// For a caller whose file held JSON of the wrong shape: keeps the file aside
// and writes the debug line load_struct writes for a damaged one.
void damaged_struct(App& app, std::string_view file, std::string reason);

}  // namespace tt::game
