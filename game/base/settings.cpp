#include "game/base/settings.h"

#include "game/base/app.h"
#include "game/base/helpers.h"

#include "engine/json_depth.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace tt::game {

namespace {

// A stored switch or counter as an int; anything not a sane number gives
// `def`.
int intSetting(const ValueMap& map, std::string_view key, int def) {
  const double v = getNumber(map, key, def);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return def;
  return static_cast<int>(v);
}

// The debug line for a saved file that did not load; none when it is simply
// missing (the first run).
void logNotLoaded(App& app, std::string_view file, ReadStatus status, std::string_view reason) {
  if (status == ReadStatus::kDamaged)
    dlog(app, std::string(file) + " is damaged (" + std::string(reason) + "); defaults saved");
  if (status == ReadStatus::kUnreadable)
    dlog(app, std::string(file) + " cannot be read (" + std::string(reason) +
                  "); defaults kept in memory, the file is not saved in this run");
}

// A loaded map keeps its values; keys it lacks (an older build's file) get
// their defaults.
ValueMap loadOr(App& app, std::string_view file, ValueMap defaults) {
  MapStorage::Loaded loaded = app.storage.loadChecked(file);
  if (!loaded.map) {
    logNotLoaded(app, file, loaded.status, loaded.reason);
    return defaults;
  }
  for (auto& [key, value] : defaults) loaded.map->try_emplace(key, std::move(value));
  return std::move(*loaded.map);
}

}  // namespace

DateTime neverShownDate() {
  return DateTime::fromCivil(2001, 6, 12, 10, 49, 15);
}

ValueMap defaultSettings() {
  return {{"rate", 0.0},
          {"music", 1.0},
          {"sound", 1.0},
          {"lang", std::string("XX")},
          {"loc_lang", std::string("XX")},
          {"run", 0.0},
          {"tutor_puzzle", 0.0},
          {"tutor_gas", 0.0},
          {"tutor_action", 0.0},
          {"tutor_wash", 0.0}};
}

ValueMap defaultMetrica() {
  ValueMap map;
  for (const char* key :
       {"first_enter_pc", "first_enter_lang", "first_press_lang", "first_success_lang",
        "first_enter_menu", "first_action_menu", "first_spent_menu", "first_no_inet", "first_auto"})
    map.emplace(key, false);
  return map;
}

ValueMap defaultUpdMap() {
  return {{"flexible_start", 0.0}, {"immediate_start", 0.0}, {"last_showFlex", neverShownDate()}};
}

void get_setting(App& app) {
  Globals& g = app.g;
  g.setting = loadOr(app, kSettingFile, defaultSettings());
  g.metrica = loadOr(app, kMetricaFile, defaultMetrica());
  // The immediate prompt counts per run only.
  g.updMap = loadOr(app, kUpdFile, defaultUpdMap());
  g.updMap["immediate_start"] = 0.0;
  app.storage.save(kUpdFile, g.updMap);

  g.auto_lang = false;
  g.music = intSetting(g.setting, "music", 1);
  g.sound = intSetting(g.setting, "sound", 1);
  g.current_mod = getText(g.setting, "lang", "XX");
  g.run_count = intSetting(g.setting, "run", 0) + 1;
  g.setting["run"] = static_cast<double>(g.run_count);

  app.storage.save(kSettingFile, g.setting);
  app.storage.save(kMetricaFile, g.metrica);
}

void save_settings(App& app) {
  Globals& g = app.g;
  g.setting["lang"] = g.current_mod;
  g.setting["sound"] = static_cast<double>(g.sound);
  g.setting["music"] = static_cast<double>(g.music);
  app.storage.save(kSettingFile, g.setting);
}

void apply_update_outcome(App& app, std::string_view outcome) {
  ValueMap& upd = app.g.updMap;
  if (outcome == "Immediate_close") {
    // In memory only: every start resets it.
    upd["immediate_start"] = 1.0;
    return;
  }
  if (outcome == "Flexible_close") {
    upd["last_showFlex"] = app.platform().now();
    upd["flexible_start"] = getNumber(upd, "flexible_start") + 1;
    app.storage.save(kUpdFile, upd);
    return;
  }
  if (outcome == "Last_ver") {
    upd = defaultUpdMap();
    app.storage.save(kUpdFile, upd);
  }
}

nlohmann::json save_struct(App& app, const nlohmann::json& value, std::string_view file) {
  // Printing recurses once per level: a value load_struct could not read
  // back is not written either.
  if (!jsonDepthWithin(value)) {
    dlog(app, "save struct " + std::string(file) + ": nested too deep, not saved");
    return value;
  }
  app.platform().files().write(
      file, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return value;
}

std::optional<nlohmann::json> load_struct(App& app, std::string_view file) {
  Files& files = app.platform().files();
  const FileRead read = files.readFile(file);
  std::string error = read.reason;
  if (read.status == ReadStatus::kOk) {
    const std::string_view line = std::string_view(read.bytes).substr(0, read.bytes.find('\n'));
    nlohmann::json value = parseBoundedJson(line, &error);
    if (!value.is_discarded()) return value;
  }
  if (read.status == ReadStatus::kMissing) return std::nullopt;
  // A file that cannot be read is left alone (the files refuse to replace
  // it in this run); damaged content is kept aside before a save replaces it.
  if (read.status == ReadStatus::kUnreadable) {
    dlog(app, "Error load struct " + std::string(file) + ", left default struct: " + error);
    return std::nullopt;
  }
  damaged_struct(app, file, std::move(error));
  return std::nullopt;
}

void damaged_struct(App& app, std::string_view file, std::string reason) {
  if (app.platform().files().keepAside(file))
    reason += "; kept as " + std::string(file) + std::string(Files::kDamagedSuffix);
  dlog(app, "Error load struct " + std::string(file) + ", left default struct: " + reason);
}

}  // namespace tt::game
