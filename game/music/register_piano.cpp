/*
 * Registers the piano screen's types and sounds under the names in kPianoKeys. Each base type goes
 * in before the key types made its children, and the sounds' lengths come from one reading of the
 * asset manifest. resolvePianoNote looks up these names, so registration must come before a key
 * resolves its note.
 */
#include "engine/json_depth.h"
#include "game/base/app.h"
#include "game/music/first_room_button.h"
#include "game/music/first_room_title.h"
#include "game/music/piano_note.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

namespace tt::game {

namespace {

constexpr double kNoteSeconds = 1.5;  // as the sound scripts make them

// The length the asset build measured for `name` in "sounds.json", else
// kNoteSeconds.
double noteLength(const nlohmann::json& manifest, std::string_view name) {
  // Without the asset the manifest is null, not an object, and each sound gets 1.5 s.
  if (!manifest.is_object()) return kNoteSeconds;
  const auto entry = manifest.find(name);
  if (entry == manifest.end() || !entry->is_object()) return kNoteSeconds;
  const auto length = entry->find("length");
  if (length == entry->end() || !length->is_number()) return kNoteSeconds;
  const double seconds = length->get<double>();
  // Zero, negative and non-finite lengths fall back too.
  return std::isfinite(seconds) && seconds > 0 ? seconds : kNoteSeconds;
}

void addPianoSounds(App& app) {
  const std::optional<std::string> text = app.platform().readAsset("sounds.json");
  const nlohmann::json manifest = text ? parseBoundedJson(*text) : nlohmann::json();
  for (const PianoKey& key : kPianoKeys) {
    const std::string name(key.sound);
    // For key 0 the path is "sound/snd_first_room_piano_a.ogg".
    app.world.sounds().add({name, "sound/" + name + ".ogg", noteLength(manifest, name)});
  }
}

}  // namespace

void registerPianoTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<firstRoomButton>("firstRoomButton");
  addKeyTypes<firstRoomKey, firstRoomButton>(types, kPianoKeys, &PianoKey::button);
  types.add<firstRoomTitle>("firstRoomTitle");
  addKeyTypes<firstRoomKeyTitle, firstRoomTitle>(types, kPianoKeys, &PianoKey::title);
  addPianoSounds(app);
}

}  // namespace tt::game
