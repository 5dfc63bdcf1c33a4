// Renderer of the headless backend: draws nothing, counts what it is asked.
// Canvases and snapshots are pixel-less images of the right size, so game
// code that makes them runs the same as on a device. On request it keeps
// the draws of the last frame, for tests that check what was drawn where.
// Like the GL renderer once it has uploaded them, it releases the pixels of
// the attached store's new images at the next frame, so the game finds the
// same store (and the same memory use) on both backends.
#pragma once

#include "engine/image.h"
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::headless {

class RecordingRenderer final : public Renderer, private ImageListener {
 public:
  // One draw call as asked. Corners of a rectangle, ends of a line, the
  // bounds of a strip's corners; an image's position in x0, y0.
  struct Draw {
    enum class Kind : uint8_t { kImage, kRect, kLine, kStrip, kFrameCanvas };
    Kind kind = Kind::kRect;
    bool to_window = false;  // else the frame canvas or a canvas
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Color color = kWhite;
    float alpha = 1;
    ImageId image = kNoImage;
    ImageDraw look{};  // kImage: the draw as asked (frame, scale, angle, tint)
  };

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
    to_window_ = false;
    draws_.clear();
    above_game_ = kNotMarked;
  }
  void setTarget(DrawTarget target) override { to_window_ = target == DrawTarget::kWindow; }
  void setCanvasTarget(ImageId) override { to_window_ = false; }
  void clear(Color) override {}
  void drawImage(const ImageDraw& d) override {
    ++current_.draw_calls;
    if (d.image != last_image_) ++current_.texture_switches;
    last_image_ = d.image;
    keep({Draw::Kind::kImage, to_window_, d.x, d.y, d.x, d.y, d.tint, d.alpha, d.image, d});
  }
  void fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) override {
    ++current_.draw_calls;
    keep({Draw::Kind::kRect, to_window_, x0, y0, x1, y1, color, alpha});
  }
  void drawLine(float x0, float y0, float x1, float y1, float, Color color, float alpha) override {
    ++current_.draw_calls;
    keep({Draw::Kind::kLine, to_window_, x0, y0, x1, y1, color, alpha});
  }
  void drawStrip(std::span<const StripVertex> vertices) override {
    ++current_.draw_calls;
    if (!keep_draws_ || vertices.empty()) return;
    Draw d{Draw::Kind::kStrip, to_window_,    vertices[0].x,     vertices[0].y,
           vertices[0].x,      vertices[0].y, vertices[0].color, vertices[0].alpha};
    for (const StripVertex& v : vertices) {
      d.x0 = std::min(d.x0, v.x);
      d.y0 = std::min(d.y0, v.y);
      d.x1 = std::max(d.x1, v.x);
      d.y1 = std::max(d.y1, v.y);
    }
    keep(d);
  }
  void presentFrameCanvas() override {
    ++current_.draw_calls;
    keep({Draw::Kind::kFrameCanvas, true, view_.port_x, view_.port_y, view_.port_x + view_.port_w,
          view_.port_y + view_.port_h});
  }
  void drawFrameCanvas(float x, float y, float alpha) override {
    ++current_.draw_calls;
    keep({Draw::Kind::kFrameCanvas, true, x, y, x + view_.port_w, y + view_.port_h, kWhite, alpha});
  }
  void endFrame() override {
    last_ = current_;
    last_draws_.swap(draws_);
    last_above_game_ = above_game_ == kNotMarked ? last_draws_.size() : above_game_;
  }
  RenderStats stats() const override { return last_; }

  ImageId createCanvas(ImageStore& store, int w, int h) override {
    return addBlank(store, std::max(w, 1), std::max(h, 1));
  }
  ImageId snapshotFrameCanvas(ImageStore& store) override {
    return addBlank(store, std::max(static_cast<int>(std::lround(view_.port_w)), 1),
                    std::max(static_cast<int>(std::lround(view_.port_h)), 1));
  }

  // Off by default: a session keeps no draws.
  void setKeepDraws(bool keep) { keep_draws_ = keep; }
  // The draws of the last completed frame, in order.
  const std::vector<Draw>& draws() const { return last_draws_; }
  // Only its image draws, as asked (a copy, for tests).
  std::vector<ImageDraw> imageDraws() const {
    std::vector<ImageDraw> out;
    for (const Draw& d : last_draws_)
      if (d.kind == Draw::Kind::kImage) out.push_back(d.look);
    return out;
  }
  // The platform's own views above the game start here in draws() (its
  // size when nothing was drawn above the game).
  size_t aboveGameStart() const { return last_above_game_; }
  // Called by the platform before it draws what the device shows above the
  // game.
  void markAboveGame() { above_game_ = draws_.size(); }

 private:
  static constexpr size_t kNotMarked = static_cast<size_t>(-1);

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
  void keep(const Draw& d) {
    if (keep_draws_) draws_.push_back(d);
  }

  RenderStats current_{}, last_{};
  ImageId last_image_ = kNoImage;
  ViewPort view_{};
  bool to_window_ = false;
  bool keep_draws_ = false;
  std::vector<Draw> draws_, last_draws_;  // capacity reused frame to frame
  size_t above_game_ = kNotMarked, last_above_game_ = 0;
  ImageStore* store_ = nullptr;
  ImageId released_up_to_ = 1;  // handles below it have no pixels left
};

}  // namespace tt::headless
