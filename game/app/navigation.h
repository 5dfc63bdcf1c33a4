// Changes of screen.
#pragma once

#include "engine/ids.h"

namespace tt::game {

class App;

// Navigates to `target`. `type` is the transition (0 = cross-fade) and
// `free` whether the images loaded for the screen being left are freed. An
// unknown target writes one debug line and changes nothing.
void room_goto_ext(App& app, ScreenId target, int type, bool free);

}  // namespace tt::game
