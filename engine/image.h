// Images: frames of one size, an origin, the box of their opaque pixels and
// an exact-shape mask for precise hit tests.
//
// Handles are never reused, so a queue or cache entry holding a freed image
// tests as "does not exist" for the rest of the run.
#pragma once

#include "engine/ids.h"
#include "engine/mask.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tt {

struct Skeleton;

struct ImageDesc {
  int width = 0;  // one frame, layout units (the pixels of the picture at 1x)
  int height = 0;
  int frames = 1;
  float origin_x = 0;  // pixels from the frame's top-left corner
  float origin_y = 0;
  // Text images: the first line's baseline, pixels from the top (0 else).
  float baseline = 0;
  // Opaque-pixel box over all frames, pixels, right and bottom exclusive;
  // computed from the mask when it is given.
  int box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
  // Which pixels of each frame are solid; empty: all of them.
  Mask mask;
  // A picture drawn for a denser screen holds more pixels than units: its
  // frame is pixel_w x pixel_h pixels in `rgba`, drawn over width x height
  // units. 0: as many as units. Box and mask stay in units.
  int pixel_w = 0, pixel_h = 0;
  int pixelWidth() const { return pixel_w > 0 ? pixel_w : width; }
  int pixelHeight() const { return pixel_h > 0 ? pixel_h : height; }
  // Straight RGBA pixels, frame-major (frame 0's rows top-down, then frame
  // 1's, pixelWidth() * pixelHeight() * 4 bytes each); empty when the backend holds none
  // (canvases and snapshots live in the renderer only) and once a renderer
  // has taken them (ImageStore::releasePixels).
  std::vector<uint8_t> rgba;
  // Frames drawn alike (a key held down over ten frames) have their pixels
  // once: frame f's are the pixelFrame(f)-th in `rgba`, and `rgba` holds
  // storedFrames() frames. Empty: every frame its own, in order.
  std::vector<uint16_t> frame_pixels;
  int pixelFrame(int f) const {
    return frame_pixels.empty() ? f : frame_pixels[static_cast<size_t>(f)];
  }
  int storedFrames() const {
    return frame_pixels.empty() ? frames
                                : *std::max_element(frame_pixels.begin(), frame_pixels.end()) + 1;
  }
  // Set for a skeletal animation (skeleton.h): frames come from its tracks
  // and it is drawn by posing its bones; no pixels or mask of its own, so
  // its box and hit area are the whole canvas (width x height).
  std::shared_ptr<const Skeleton> skeleton;
};

// Told when images go away, so a backend can drop what it holds for them.
class ImageListener {
 public:
  virtual void imageFreed(ImageId id) = 0;
  virtual void storeClosed() = 0;  // the store is being destroyed
 protected:
  virtual ~ImageListener() = default;
};

class ImageStore {
 public:
  ImageStore() = default;
  ImageStore(const ImageStore&) = delete;
  ImageStore& operator=(const ImageStore&) = delete;
  ~ImageStore();

  // Adds an image; fills the box from the mask (or the full frame).
  ImageId add(ImageDesc desc);
  // From RGBA pixels: mask = pixels whose alpha is above 0.
  ImageId addRgba(int width, int height, int frames, std::vector<uint8_t> rgba);
  bool exists(ImageId id) const;
  const ImageDesc* get(ImageId id) const;  // nullptr when freed or unknown
  ImageDesc* getMutable(ImageId id);
  // Frees the image, and the slot images of an animation with it; a freed
  // or unknown handle does nothing.
  void free(ImageId id);
  // Drops the image's RGBA pixels, keeping its size, frames, origin, box and
  // mask: for a renderer that holds its own copy once uploaded.
  void releasePixels(ImageId id);
  // The handle the next add returns: handles are issued in rising order, so
  // every image added since a moment lies at or above the value read then.
  ImageId nextId() const { return static_cast<ImageId>(images_.size()); }
  int frameCount(ImageId id) const;
  size_t liveCount() const { return live_; }
  // Runs `fn(ImageId, const ImageDesc&)` for each live image, oldest first.
  template <class F>
  void forEachLive(F&& fn) const {
    for (size_t i = 1; i < images_.size(); ++i)
      if (images_[i]) fn(static_cast<ImageId>(i), *images_[i]);
  }
  // One listener at a time (the renderer); nullptr removes it.
  void setListener(ImageListener* listener) { listener_ = listener; }
  ImageListener* listener() const { return listener_; }

  // Whether the pixel (px, py) of `frame` is solid; false outside the frame.
  static bool solidAt(const ImageDesc& image, int frame, int px, int py);

 private:
  std::vector<std::unique_ptr<ImageDesc>> images_{1};  // index = handle; slot 0 is none
  size_t live_ = 0;
  ImageListener* listener_ = nullptr;
};

}  // namespace tt
