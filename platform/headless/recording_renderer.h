// Renderer of the headless backend: draws nothing, counts what it is asked.
// Canvases and snapshots are pixel-less images of the right size, so game
// code that makes them runs the same as on a device. On request it keeps
// the draws of the last frame, for tests that check what was drawn where.
#pragma once

#include "engine/image.h"
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::headless {

class RecordingRenderer final : public Renderer {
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
  };

  void beginFrame(int, int, const ViewPort& view) override {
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
    keep({Draw::Kind::kImage, to_window_, d.x, d.y, d.x, d.y, d.tint, d.alpha, d.image});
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
  // The platform's own views above the game start here in draws() (its
  // size when nothing was drawn above the game).
  size_t aboveGameStart() const { return last_above_game_; }
  // Called by the platform before it draws what the device shows above the
  // game.
  void markAboveGame() { above_game_ = draws_.size(); }

 private:
  static constexpr size_t kNotMarked = static_cast<size_t>(-1);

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
};

}  // namespace tt::headless
