// Skeletal animations: bones with a parent, images attached to slots, and
// named tracks of keyframes (position, rotation, scale, opacity) sampled per
// frame at 30 frames per second.
//
// An animation is an image of the store like any other: an entity shows it
// by setting `image`, its frames are the frames of the track the entity
// plays (Entity::startTrack; the first track by default), the world
// advances and wraps them and runs the animation-end handler, and
// Entity::drawSelf poses and draws the bones. The file format is described
// in the README ("Skeletal animations").
#pragma once

#include "engine/ids.h"

#include <memory>
#include <string_view>

namespace tt {

class ImageStore;
class Platform;
class Renderer;
struct ImageDraw;
struct Skeleton;  // parsed bones, slots and tracks; see skeleton_model.h

// Loads the included animation file `path` (JSON) and the images its slots
// name (paths relative to the file's folder) into `images`. The result's
// frame size is the animation's canvas, its origin the file's (top-left by
// default), its frame count that of the first track. Freeing the result
// frees its slot images. kNoImage when the file is missing, is not an
// animation, or names an image that cannot be loaded; nothing is left in
// the store then.
ImageId loadAnimation(Platform& platform, ImageStore& images, std::string_view path);

// Tracks of an animation image; -1 when `image` has no track `name`.
int findTrack(const ImageStore& images, ImageId image, std::string_view name);
// Frame count of track `track`; 0 when there is no such track.
int trackFrames(const ImageStore& images, ImageId image, int track);
std::string_view trackName(const ImageStore& images, ImageId image, int track);

// Draws frame `look.frame` of track `track` of the animation `look.image`:
// the canvas origin at (look.x, look.y), the whole scaled, turned, tinted
// and faded as `look` says; one drawImage per visible slot, in slot order.
// Slots whose image has been freed are left out; a plain image draws
// nothing. Allocates nothing.
void drawAnimation(Renderer& renderer, const ImageStore& images, const ImageDraw& look, int track);

}  // namespace tt
