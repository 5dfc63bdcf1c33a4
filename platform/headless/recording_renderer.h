// Renderer of the headless backend: draws nothing, counts what it is asked
// and, when told to, keeps the image draws of the frame for tests to read.
// Canvases and snapshots are pixel-less images of the right size, so game
// code that makes them runs the same as on a device. Like the GL renderer
// once it has uploaded them, it releases the pixels of the attached store's
// new images at the next frame, so the game finds the same store (and the
// same memory use) on both backends.
#pragma once

#include "engine/image.h"
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::headless {

class RecordingRenderer final : public Renderer, private ImageListener {
 public:
  RecordingRenderer() = default;
  RecordingRenderer(const RecordingRenderer&) = delete;
  RecordingRenderer& operator=(const RecordingRenderer&) = delete;
  ~RecordingRenderer() override { attachImages(nullptr); }

  void attachImages(ImageStore* store) override {
    if (store_ && store_->listener() == this) store_->setListener(nullptr);
    store_ = store;
    released_up_to_ = 1;
    if (store_) store_->setListener(this);
  }
  void packImages() override { releaseNew(); }
  void beginFrame(int, int, const ViewPort& view) override {
    releaseNew();
    current_ = {};
    last_image_ = kNoImage;
    view_ = view;
    draws_.clear();
  }
  void setTarget(DrawTarget) override {}
  void setCanvasTarget(ImageId) override {}
  void clear(Color) override {}
  void drawImage(const ImageDraw& d) override {
    ++current_.draw_calls;
    if (d.image != last_image_) ++current_.texture_switches;
    last_image_ = d.image;
    if (keep_draws_) draws_.push_back(d);
  }
  void fillRect(float, float, float, float, Color, float) override { ++current_.draw_calls; }
  void drawLine(float, float, float, float, float, Color, float) override { ++current_.draw_calls; }
  void drawStrip(std::span<const StripVertex>) override { ++current_.draw_calls; }
  void presentFrameCanvas() override { ++current_.draw_calls; }
  void drawFrameCanvas(float, float, float) override { ++current_.draw_calls; }
  void endFrame() override { last_ = current_; }
  RenderStats stats() const override { return last_; }

  // Off by default. On: every drawImage since the last beginFrame is kept,
  // in order (the store's capacity is reused from frame to frame).
  void keepDraws(bool on) {
    keep_draws_ = on;
    draws_.clear();
  }
  const std::vector<ImageDraw>& draws() const { return draws_; }

  ImageId createCanvas(ImageStore& store, int w, int h) override {
    return addBlank(store, std::max(w, 1), std::max(h, 1));
  }
  ImageId snapshotFrameCanvas(ImageStore& store) override {
    return addBlank(store, std::max(static_cast<int>(std::lround(view_.port_w)), 1),
                    std::max(static_cast<int>(std::lround(view_.port_h)), 1));
  }

 private:
  void imageFreed(ImageId) override {}
  void storeClosed() override { store_ = nullptr; }
  void releaseNew() {
    if (!store_) return;
    const ImageId end = store_->nextId();
    for (ImageId id = released_up_to_; id < end; ++id) store_->releasePixels(id);
    released_up_to_ = end;
  }

  static ImageId addBlank(ImageStore& store, int w, int h) {
    ImageDesc d;
    d.width = w;
    d.height = h;
    return store.add(std::move(d));
  }

  RenderStats current_{}, last_{};
  ImageId last_image_ = kNoImage;
  ViewPort view_{};
  bool keep_draws_ = false;
  std::vector<ImageDraw> draws_;
  ImageStore* store_ = nullptr;
  ImageId released_up_to_ = 1;  // handles below it have no pixels left
};

}  // namespace tt::headless
