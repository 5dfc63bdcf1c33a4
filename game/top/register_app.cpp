#include "engine/json_depth.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/register.h"
#include "game/top/app_controller.h"
#include "game/top/bg.h"
#include "game/top/start.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tt::game {

namespace {

constexpr std::string_view kSplashPath = "UI/start/spr_logo.png";
constexpr int kPlaceholderSide = 128;  // pixels, as drawn by the asset build

// The splash as drawn, or a pixel-less stand-in of the same frames when it
// cannot be loaded: the start sequence waits for its animation to end, so
// its timing never depends on the file. Windows goes straight to the menu
// and never shows it, so it skips the decoding.
ImageId addSplash(App& app) {
  std::optional<ImageDesc> splash;
  if (app.system() != SystemKind::kWindows) splash = app.platform().loadImage(kSplashPath);
  if (!splash || splash->frames != kSplashFrames) {
    splash.emplace();
    splash->width = kSplashWidth;
    splash->height = kSplashHeight;
    splash->frames = kSplashFrames;
  }
  splash->origin_x = static_cast<float>(splash->width) / 2;
  splash->origin_y = static_cast<float>(splash->height) / 2;
  return app.world.images().add(std::move(*splash));
}

// Stands in for art not drawn yet; a pixel-less tile when even it is
// missing, so its id is always valid.
ImageId addPlaceholder(App& app) {
  std::optional<ImageDesc> tile = app.platform().loadImage("UI/spr_placeholder.png");
  if (!tile) {
    tile.emplace();
    tile->width = tile->height = kPlaceholderSide;
  }
  return app.world.images().add(std::move(*tile));
}

ImageId addBuiltInImage(App& app, std::string_view path, ImageId fallback) {
  std::optional<ImageDesc> image = app.platform().loadImage(path);
  return image ? app.world.images().add(std::move(*image)) : fallback;
}

// "sounds.json" of the asset build: name -> {"path", "length"}; null when
// missing or unreadable.
nlohmann::json readSoundManifest(Platform& platform) {
  const std::optional<std::string> text = platform.readAsset("sounds.json");
  if (!text) return nullptr;
  nlohmann::json doc = parseBoundedJson(*text);
  return doc.is_object() ? doc : nlohmann::json();
}

// A sound with the length the asset build measured, else `fallback_length`
// (seconds).
SoundAsset includedSound(const nlohmann::json& manifest, std::string_view name,
                         std::string_view path, double fallback_length) {
  SoundAsset sound{std::string(name), std::string(path), fallback_length};
  if (!manifest.is_object()) return sound;
  const auto entry = manifest.find(name);
  if (entry == manifest.end() || !entry->is_object()) return sound;
  const auto length = entry->find("length");
  if (length == entry->end() || !length->is_number()) return sound;
  const double seconds = length->get<double>();
  if (std::isfinite(seconds) && seconds > 0) sound.length_seconds = seconds;
  return sound;
}

}  // namespace

void registerAppTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<start, void>("start");
  types.add<appController, void>("appController", {.persistent = true});
  types.add<bg, void>("bg", {.persistent = true});
  // Dialog button actions of the app controller (ui/dlg.h).
  app.world.routines().add("yes_exit", [&app] { yes_exit(app); });
  app.world.routines().add("rate_app", [&app] { rate_app(app); });
  app.world.routines().add("rate_app_from_parent_corner",
                           [&app] { rate_app_from_parent_corner(app); });

  // Built in, so they show before the included files are ready; never freed
  // except the splash, which the start screen frees when it leaves.
  app.g.spr_splash = addSplash(app);
  app.g.spr_placeholder = addPlaceholder(app);
  app.g.spr_gear = addBuiltInImage(app, "UI/spr_gear.png", app.g.spr_placeholder);
  const nlohmann::json sound_manifest = readSoundManifest(app.platform());
  app.g.snd_start_logo = app.world.sounds().add(
      includedSound(sound_manifest, "snd_start_logo", "sound/snd_start_logo.ogg", 2.0));

  // Interface sounds, played through snd (sound.h).
  SoundBank& sounds = app.world.sounds();
  app.g.menu_snd =
      sounds.add(includedSound(sound_manifest, "menu_snd", "sound/menu_snd.ogg", 30.0));
  app.g.actions_snd =
      sounds.add(includedSound(sound_manifest, "actions_snd", "sound/actions_snd.ogg", 30.0));
  app.g.fx_button =
      sounds.add(includedSound(sound_manifest, "fx_button", "sound/fx_button.ogg", 0.2));
  // The background tune of the music screens (music/background_music.h).
  sounds.add(includedSound(sound_manifest, "snd_noteSound", "sound/snd_noteSound.ogg", 28.8));
  // The cats' notes, played by name (music/cat_note.h).
  for (const CatKey& cat : kCatKeys)
    sounds.add(
        includedSound(sound_manifest, cat.sound, "sound/" + std::string(cat.sound) + ".ogg", 0.7));
  // The animals' calls, resolved by name when an animal is made
  // (music/animal_note.h).
  for (const AnimalKey& animal : kAnimalKeys)
    sounds.add(includedSound(sound_manifest, animal.sound,
                             "sound/" + std::string(animal.sound) + ".ogg", 1.0));
}

}  // namespace tt::game
