// Stand-in renderer until the GL ES 2 one is wired in: clears and fills
// rectangles with scissored clears, draws no images.
#pragma once

#include "engine/render.h"

namespace tt::sdl {

class ClearRenderer final : public Renderer {
 public:
  void beginFrame(int window_w, int window_h, const ViewPort& view) override;
  void setTarget(DrawTarget target) override { target_ = target; }
  void clear(Color color) override;
  void drawImage(const ImageDraw&) override { ++current_.draw_calls; }
  void fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) override;
  void presentFrameCanvas() override {}
  void endFrame() override;
  RenderStats stats() const override { return last_; }

 private:
  // Fills a window-pixel rectangle (top-down y).
  void fill(float x0, float y0, float x1, float y1, Color color);

  int w_ = 0, h_ = 0;
  ViewPort view_{};
  DrawTarget target_ = DrawTarget::kFrameCanvas;
  RenderStats current_{}, last_{};
};

}  // namespace tt::sdl
