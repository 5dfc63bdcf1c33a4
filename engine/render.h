// What the engine asks of a renderer while it draws a frame.
//
// A frame is drawn in passes (see World::drawFrame): the draw pass into the
// frame canvas in layout units, the frame canvas presented centred in the
// window (unless a handler switched automatic presentation off), the
// post-draw pass in window pixels, and the overlay pass in window space.
// Backends: a recording one (headless) and an OpenGL ES 2 one (desktop).
#pragma once

#include "engine/color.h"
#include "engine/ids.h"

#include <cstdint>

namespace tt {

enum class DrawTarget : uint8_t {
  kFrameCanvas,  // layout units mapped through the view onto the canvas
  kWindow,       // window pixels
};

struct ImageDraw {
  ImageId image = kNoImage;
  int frame = 0;
  float x = 0, y = 0;  // where the image's origin lands
  float xscale = 1, yscale = 1;
  float angle = 0;  // degrees, counter-clockwise
  Color tint = kWhite;
  float alpha = 1;
};

// Visible view (layout units) and where the frame canvas sits in the window.
struct ViewPort {
  float x = 0, y = 0, w = 1024, h = 575;                      // view rectangle, layout units
  float port_x = 0, port_y = 0, port_w = 1024, port_h = 575;  // window pixels
};

struct RenderStats {
  uint32_t draw_calls = 0;
  uint32_t texture_switches = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Starts a frame for a window of the given size in pixels.
  virtual void beginFrame(int window_w, int window_h, const ViewPort& view) = 0;
  virtual void setTarget(DrawTarget target) = 0;
  virtual void clear(Color color) = 0;
  virtual void drawImage(const ImageDraw& draw) = 0;
  // Axis-aligned rectangle between two corners, in the target's units.
  virtual void fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) = 0;
  // Draws the frame canvas into the window at its port.
  virtual void presentFrameCanvas() = 0;
  virtual void endFrame() = 0;
  // Figures of the last completed frame.
  virtual RenderStats stats() const = 0;
};

}  // namespace tt
