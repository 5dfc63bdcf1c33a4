/*
 * Loads images on first use under a name in the globals' image_cache and lists each one in
 * load_res, the queue that FreeRes empties. Freeing does not touch the cache, so a lookup also
 * asks the image store whether the handle still exists, and a stale entry leads to a fresh load.
 * Snapshots of the frame canvas join the same queue but get no name.
 */
#include "game/base/image_cache.h"

#include "game/base/app.h"
#include "game/base/helpers.h"

#include <optional>
#include <string>

namespace tt::game {

namespace {

void centreOrigin(ImageDesc& image) {
  image.origin_x = static_cast<float>(image.width) / 2;
  image.origin_y = static_cast<float>(image.height) / 2;
}

}  // namespace

ImageId cached_sprite(const App& app, std::string_view name) {
  const auto entry = app.g.image_cache.find(name);
  if (entry == app.g.image_cache.end() || !app.world.images().exists(entry->second))
    return kNoImage;
  return entry->second;
}

ImageId loadSprite(App& app, std::string_view path, std::string_view name) {
  // Returning here also keeps a held image from being queued a second time.
  if (const ImageId held = cached_sprite(app, name); held != kNoImage) return held;
  Globals& g = app.g;
  std::optional<ImageDesc> file = app.platform().loadImage(path);
  if (!file) {
    app.platform().messageBox("sprite load error: " + std::string(path));
    // Storing the gear makes the next lookup a hit; otherwise each call would retry the file and
    // open another box.
    g.image_cache.insert_or_assign(std::string(name), g.spr_gear);
    return g.spr_gear;
  }
  centreOrigin(*file);
  const ImageId image = app.world.images().add(std::move(*file));
  g.image_cache.insert_or_assign(std::string(name), image);
  g.load_res.push_back(image);
  return image;
}

void FreeRes(App& app) {
  Globals& g = app.g;
  while (!g.load_res.empty()) {
    const ImageId image = g.load_res.front();
    g.load_res.pop_front();
    if (image != g.spr_gear) sprite_delete_safe(app, image);
  }
}

ImageId screen_to_sprite(App& app) {
  ImageStore& images = app.world.images();
  // An exact copy, alpha included, so nothing under the canvas shows through.
  const ImageId snapshot = app.platform().renderer().snapshotFrameCanvas(images);
  ImageDesc* desc = images.getMutable(snapshot);
  // Without a snapshot nothing is queued.
  if (!desc) return kNoImage;
  centreOrigin(*desc);
  app.g.load_res.push_back(snapshot);
  return snapshot;
}

}  // namespace tt::game
