/*
 * Keeps images in a vector whose index is the handle: add appends and free only empties the slot,
 * so an old handle finds null and is never given out again. addRgba builds a description and
 * passes it to add, which corrects sizes, drops a mask that does not fit and computes the box. A
 * listener hears of each image before it goes and of the store's end.
 */
#include "engine/image.h"

#include "engine/skeleton_model.h"

#include <algorithm>

namespace tt {

namespace {
void computeBox(ImageDesc& d) {
  if (d.mask.empty()) {
    d.box_left = d.box_top = 0;
    d.box_right = d.width;
    d.box_bottom = d.height;
    return;
  }
  // Starts inside out, so the first solid pixel sets all four edges. In an 8x8 frame with (2,3)
  // and (5,3) solid, the result is left 2, top 3, right 6, bottom 4.
  int l = d.width, t = d.height, r = 0, b = 0;
  const size_t frame_px = static_cast<size_t>(d.width) * static_cast<size_t>(d.height);
  for (int f = 0; f < d.frames; ++f) {
    const size_t first = frame_px * static_cast<size_t>(f);
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x) {
        if (!d.mask.solid(first + static_cast<size_t>(y) * static_cast<size_t>(d.width) +
                          static_cast<size_t>(x)))
          continue;
        l = std::min(l, x);
        t = std::min(t, y);
        r = std::max(r, x + 1);
        b = std::max(b, y + 1);
      }
    }
  }
  if (r <= l || b <= t) l = t = r = b = 0;  // nothing solid: an empty box
  d.box_left = l;
  d.box_top = t;
  d.box_right = r;
  d.box_bottom = b;
}
}  // namespace

ImageStore::~ImageStore() {
  if (listener_) listener_->storeClosed();
}

ImageId ImageStore::add(ImageDesc desc) {
  // Clamped before the casts below, where a negative size would become huge. At least one frame
  // keeps the range 0 to frames - 1 in solidAt valid.
  desc.width = std::max(desc.width, 0);
  desc.height = std::max(desc.height, 0);
  desc.frames = std::max(desc.frames, 1);
  const size_t want = static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height) *
                      static_cast<size_t>(desc.frames);
  if (!desc.mask.empty() && desc.mask.size() != want)
    desc.mask.clear();  // malformed: box test only
  computeBox(desc);
  images_.push_back(std::make_unique<ImageDesc>(std::move(desc)));
  ++live_;
  return static_cast<ImageId>(images_.size() - 1);
}

ImageId ImageStore::addRgba(int width, int height, int frames, std::vector<uint8_t> rgba) {
  ImageDesc d;
  d.width = width;
  d.height = height;
  d.frames = std::max(frames, 1);
  const size_t px = static_cast<size_t>(std::max(width, 0)) *
                    static_cast<size_t>(std::max(height, 0)) * static_cast<size_t>(d.frames);
  // On a size mismatch the image is still added, without pixels or mask, so its whole frame counts
  // as solid.
  if (rgba.size() == px * 4) {
    // The mask is read from the pixels before the move takes them away.
    d.mask = Mask::fromAlpha(rgba);
    d.rgba = std::move(rgba);
  }
  return add(std::move(d));
}

bool ImageStore::exists(ImageId id) const {
  return get(id) != nullptr;
}

const ImageDesc* ImageStore::get(ImageId id) const {
  return id < images_.size() ? images_[id].get() : nullptr;
}

ImageDesc* ImageStore::getMutable(ImageId id) {
  return id < images_.size() ? images_[id].get() : nullptr;
}

void ImageStore::free(ImageId id) {
  if (id == kNoImage || id >= images_.size() || !images_[id]) return;
  // Told while the image is still there: a backend may draw what it was
  // asked to draw with it first.
  if (listener_) listener_->imageFreed(id);
  // The slot is empty before the parts are freed, so a repeated free of this handle stops at the
  // check above, while the local pointer keeps the parts list alive for the loop.
  const std::unique_ptr<ImageDesc> gone = std::move(images_[id]);
  --live_;
  // An animation owns its slot images. Each is freed once: a freed handle
  // is never live again.
  if (gone->skeleton)
    for (const ImageId part : gone->skeleton->parts) free(part);
}

void ImageStore::releasePixels(ImageId id) {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  if (ImageDesc* d = getMutable(id)) std::vector<uint8_t>().swap(d->rgba);
}

int ImageStore::frameCount(ImageId id) const {
  const ImageDesc* d = get(id);
  return d ? d->frames : 0;
}

bool ImageStore::solidAt(const ImageDesc& image, int frame, int px, int py) {
  if (px < 0 || py < 0 || px >= image.width || py >= image.height) return false;
  if (image.mask.empty()) return true;
  const int f = std::clamp(frame, 0, image.frames - 1);
  // Same layout as in computeBox: with 4x3 frames, pixel (2,1) of frame 1 is (1 * 3 + 1) * 4 + 2 =
  // 18.
  const size_t i =
      (static_cast<size_t>(f) * static_cast<size_t>(image.height) + static_cast<size_t>(py)) *
          static_cast<size_t>(image.width) +
      static_cast<size_t>(px);
  return image.mask.solid(i);
}

}  // namespace tt
