// Changes of screen.
#pragma once

#include "engine/ids.h"

namespace tt::game {

class App;

// Navigates to `target` with transition `type` (-1 none, 1 blurred slide,
// any other a cross-fade). With `free` the navigation passes through
// rm_free_res, where the images loaded for the screen being left are freed;
// without, it changes screen directly. Takes effect after the current frame.
// A second request while one is on its way to rm_free_res retargets it. An
// unknown target, or rm_free_res itself, writes one debug line and changes
// nothing.
void room_goto_ext(App& app, ScreenId target, int type, bool free);

// The carrier and the transition; called once, before the screens.
void registerNavigationTypes(App& app);

}  // namespace tt::game
