/*
 * Draws using nothing but glClear: clear() and fillRect() work out a rectangle in window pixels,
 * and fill() clears it through the scissor box. The frame canvas has no buffer of its own; what is
 * drawn to it lands directly in the view's port in the window. Draw calls gather in current_ and
 * become visible through stats() at endFrame().
 */
#include "platform/sdl/clear_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace tt::sdl {

void ClearRenderer::beginFrame(int window_w, int window_h, const ViewPort& view) {
  w_ = window_w;
  h_ = window_h;
  view_ = view;
  current_ = {};
  glViewport(0, 0, w_, h_);
  // glClear obeys the scissor test, so it must be off to blank the whole window.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void ClearRenderer::clear(Color color) {
  if (target_ == DrawTarget::kWindow) {
    fill(0, 0, static_cast<float>(w_), static_cast<float>(h_), color);
    return;
  }
  fill(view_.port_x, view_.port_y, view_.port_x + view_.port_w, view_.port_y + view_.port_h, color);
}

void ClearRenderer::fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) {
  ++current_.draw_calls;
  // Alpha only decides whether to draw; anything above 0 fills opaquely.
  if (alpha <= 0) return;
  if (target_ == DrawTarget::kFrameCanvas && view_.w > 0 && view_.h > 0) {
    // Layout units through the view onto the port.
    const float sx = view_.port_w / view_.w, sy = view_.port_h / view_.h;
    // With a port 800 wide at 100 and a view 400 wide from 0, sx is 2 and x0 = 50 becomes 200.
    x0 = view_.port_x + (x0 - view_.x) * sx;
    x1 = view_.port_x + (x1 - view_.x) * sx;
    y0 = view_.port_y + (y0 - view_.y) * sy;
    y1 = view_.port_y + (y1 - view_.y) * sy;
  }
  fill(x0, y0, x1, y1, color);
}

void ClearRenderer::fill(float x0, float y0, float x1, float y1, Color color) {
  // Corners may come in either order; clamping keeps the box inside the window.
  const int left = std::clamp(static_cast<int>(std::lround(std::min(x0, x1))), 0, w_);
  const int right = std::clamp(static_cast<int>(std::lround(std::max(x0, x1))), 0, w_);
  const int top = std::clamp(static_cast<int>(std::lround(std::min(y0, y1))), 0, h_);
  const int bottom = std::clamp(static_cast<int>(std::lround(std::max(y0, y1))), 0, h_);
  if (right <= left || bottom <= top) return;
  glEnable(GL_SCISSOR_TEST);
  // In a window 600 high, rows 100 to 150 give y = 450 and height 50.
  glScissor(left, h_ - bottom, right - left, bottom - top);  // GL's y runs upwards
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void ClearRenderer::endFrame() {
  last_ = current_;
}

}  // namespace tt::sdl
