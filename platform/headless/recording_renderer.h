// Renderer of the headless backend: draws nothing, counts what it is asked.
#pragma once

#include "engine/render.h"

namespace tt::headless {

class RecordingRenderer final : public Renderer {
 public:
  void beginFrame(int, int, const ViewPort&) override {
    current_ = {};
    last_image_ = kNoImage;
  }
  void setTarget(DrawTarget) override {}
  void clear(Color) override {}
  void drawImage(const ImageDraw& d) override {
    ++current_.draw_calls;
    if (d.image != last_image_) ++current_.texture_switches;
    last_image_ = d.image;
  }
  void fillRect(float, float, float, float, Color, float) override { ++current_.draw_calls; }
  void presentFrameCanvas() override { ++current_.draw_calls; }
  void endFrame() override { last_ = current_; }
  RenderStats stats() const override { return last_; }

 private:
  RenderStats current_{}, last_{};
  ImageId last_image_ = kNoImage;
};

}  // namespace tt::headless
