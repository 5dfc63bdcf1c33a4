/*
 * Registers the start-up entity types, then the splash image and the start jingle, whose ids go
 * into the globals.
 */
#include "game/app/app_controller.h"
#include "game/app/bg.h"
#include "game/app/start.h"
#include "game/register.h"

namespace tt::game {

void registerAppTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<start, void>("start");
  types.add<appController, void>("appController", {.persistent = true});
  types.add<bg, void>("bg", {.persistent = true});

  // Built in, so the splash shows before the included files are ready.
  ImageDesc splash;
  splash.width = kSplashWidth;
  splash.height = kSplashHeight;
  splash.frames = kSplashFrames;
  // Half of each size puts the origin at the middle, so the splash is positioned by its centre.
  splash.origin_x = kSplashWidth / 2.0f;
  splash.origin_y = kSplashHeight / 2.0f;
  // The description is moved from here, so every field must be set before.
  app.g.spr_splash = app.world.images().add(std::move(splash));
  app.g.snd_start_logo =
      app.world.sounds().add({"snd_start_logo", "sound/snd_start_logo.ogg", 2.0});
}

}  // namespace tt::game
