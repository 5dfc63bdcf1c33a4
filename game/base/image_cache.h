// The per-screen image cache: included images loaded by name on first use
// and freed all together at the next navigation that frees images.
#pragma once

#include "engine/ids.h"

#include <string_view>

namespace tt::game {

class App;

// The image of the included file `path`, loaded only when the cache entry
// `name` is empty; origin at its centre, queued for the next FreeRes. A file
// that cannot be loaded shows a message box once and leaves the built-in
// gear image under `name` (never queued, never freed).
ImageId loadSprite(App& app, std::string_view path, std::string_view name);

// The image held under `name`; kNoImage when the entry is empty or its
// image has been freed.
ImageId cached_sprite(const App& app, std::string_view name);

// Frees every queued image, oldest first, except the gear, and empties the
// queue. Cache entries keep their (now stale) handles.
void FreeRes(App& app);

// A copy of the frame canvas as last drawn, origin at its centre, queued
// for the next FreeRes; kNoImage when the renderer has no frame canvas.
ImageId screen_to_sprite(App& app);

}  // namespace tt::game
