// What the engine asks of a renderer while it draws a frame.
//
// A frame is drawn in passes (see World::drawFrame): the draw pass into the
// frame canvas in layout units, the frame canvas presented centred in the
// window (unless a handler switched automatic presentation off), the
// post-draw pass in window pixels, the overlay pass in window space, and
// last what the platform itself shows above the game (Platform::drawAboveGame).
// Backends: a recording one (headless) and an OpenGL ES 2 one (desktop).
//
// Canvases are images: createCanvas adds an image to the store whose pixels
// the renderer holds, so a canvas is drawn with drawImage like any other
// image and freed with ImageStore::free. Canvas units are the canvas's
// pixels, origin top-left.
#pragma once

#include "engine/color.h"
#include "engine/ids.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tt {

class ImageStore;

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
// The frame canvas is port_w x port_h pixels.
struct ViewPort {
  float x = 0, y = 0, w = 1024, h = 575;                      // view rectangle, layout units
  float port_x = 0, port_y = 0, port_w = 1024, port_h = 575;  // window pixels
};

// One corner of a triangle strip, in the target's units.
struct StripVertex {
  float x = 0, y = 0;
  Color color = kWhite;
  float alpha = 1;
};

// Pixels read back: straight RGBA, rows top-down, width * 4 bytes each.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Shader handles, resolved once by name; kNone (the default) is plain
// drawing. A parameter handle names its shader too.
using ShaderId = int32_t;
struct ShaderParam {
  ShaderId shader = kNone;
  int32_t index = -1;
  bool valid() const { return shader >= 0 && index >= 0; }
};

// The shaders every renderer offers, with their parameters; a handle is an
// index into this table. Defaults in brackets.
//  "blur": horizontal blur; "blur_lvl" 0..20 [0 = unchanged], "pixel_size"
//    the sampling step in texture coordinates, one texel for a full texture.
//  "desaturate": "amount" 0..1 [1 = grey].
//  "cutout": opaque inside the rectangle "left", "top", "right", "bottom",
//    alpha fading to 0 over "edge" outside it; the target's units.
struct ShaderInfo {
  std::string_view name;
  std::array<std::string_view, 5> params;  // unused ones empty
};
inline constexpr std::array<ShaderInfo, 3> kShaders = {{
    {"blur", {"blur_lvl", "pixel_size"}},
    {"desaturate", {"amount"}},
    {"cutout", {"left", "top", "right", "bottom", "edge"}},
}};
inline constexpr ShaderId kBlurShader = 0, kDesaturateShader = 1, kCutoutShader = 2;

struct RenderStats {
  uint32_t draw_calls = 0;
  uint32_t texture_switches = 0;
  // The frame asked for exactly what the one before it did, so it was not
  // drawn again: the window keeps showing its picture (draw_calls and
  // texture_switches are that picture's).
  bool unchanged = false;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The image store whose handles drawImage receives: one at a time, and
  // the store passed to createCanvas or snapshotFrameCanvas becomes it. The
  // store tells the renderer when images are freed or it closes; nullptr
  // detaches. Pixels are read once, at upload, and the store's copy may then
  // be released (ImageStore::releasePixels): change an image's pixels by
  // adding a new image. Images uploaded for one store are not drawn again
  // once another has been attached.
  virtual void attachImages(ImageStore* /*store*/) {}
  // Places every live image of the attached store that has pixels and no
  // texture yet into shared textures: call once the built-in images are
  // registered, so drawing them needs few texture switches. Images added
  // later are placed the same way, all those added since the last placing
  // together, at the next beginFrame or when one of them is first drawn;
  // freed images give their room back. An image too large for a shared
  // texture gets one of its own.
  virtual void packImages() {}

  // Starts a frame for a window of the given size in pixels: the window is
  // cleared to black (the bars around the port), the frame canvas resized
  // to the port, blending on, plain drawing.
  virtual void beginFrame(int window_w, int window_h, const ViewPort& view) = 0;
  virtual void setTarget(DrawTarget target) = 0;
  // Draws go into `canvas` (an image from createCanvas) until the next
  // setTarget; anything else makes the draws go nowhere.
  virtual void setCanvasTarget(ImageId /*canvas*/) {}
  virtual void clear(Color color) = 0;
  virtual void drawImage(const ImageDraw& draw) = 0;
  // Axis-aligned rectangle between two corners, in the target's units.
  virtual void fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) = 0;
  // A line `width` units thick with square ends flush at the end points.
  virtual void drawLine(float /*x0*/, float /*y0*/, float /*x1*/, float /*y1*/, float /*width*/,
                        Color /*color*/, float /*alpha*/) {}
  // Triangle strip; colour and opacity are interpolated between corners.
  virtual void drawStrip(std::span<const StripVertex> /*vertices*/) {}
  // Off: draws replace the target's pixels, alpha included. On by default
  // at the start of every frame.
  virtual void setBlending(bool /*on*/) {}
  // Draws the frame canvas into the window at its port, with the current
  // shader and blending.
  virtual void presentFrameCanvas() = 0;
  // The same at any window pixel (x, y) of its top-left corner, at its own
  // pixel size, with opacity `alpha` (0..1): for transitions that present
  // the frame themselves.
  virtual void drawFrameCanvas(float /*x*/, float /*y*/, float /*alpha*/) {}
  // A slide: `from` (a snapshot of the frame canvas) drawn as drawImage
  // draws it, and the frame canvas fully opaque at window pixel (x, y), as
  // drawFrameCanvas draws it, with the current shader and blending. Drawn
  // at its own size just left of the canvas, the snapshot's columns that
  // have left the port are those the canvas shows: a renderer may draw the
  // frame into them and keep one texture for both.
  virtual void drawSlide(const ImageDraw& from, float x, float y) {
    drawImage(from);
    drawFrameCanvas(x, y, 1);
  }
  // A cross-fade: `from` (a snapshot) drawn as drawImage draws it with
  // blending off, then the frame canvas at window pixel (x, y) with opacity
  // `alpha` over it; blending is on after. Over an opaque frame a renderer
  // may draw the frame straight into the window and `from` over it.
  virtual void drawFade(const ImageDraw& from, float x, float y, float alpha) {
    setBlending(false);
    drawImage(from);
    setBlending(true);
    drawFrameCanvas(x, y, alpha);
  }
  virtual void endFrame() = 0;

  // --- canvases and snapshots ---
  // A transparent canvas of w x h pixels (at least 1 x 1), added to `store`.
  virtual ImageId createCanvas(ImageStore& /*store*/, int /*w*/, int /*h*/) { return kNoImage; }
  // A new image holding a copy of the frame canvas as it is now, pixel for
  // pixel; origin at its top-left corner.
  virtual ImageId snapshotFrameCanvas(ImageStore& /*store*/) { return kNoImage; }
  // Reads the window's back buffer (before it is shown) or the frame
  // canvas; false when there is nothing to read. readCanvasPixels reads a
  // canvas or a snapshot.
  virtual bool readPixels(DrawTarget /*target*/, PixelBuffer& /*out*/) { return false; }
  virtual bool readCanvasPixels(ImageId /*canvas*/, PixelBuffer& /*out*/) { return false; }

  // --- shaders (kShaders); look the handles up once ---
  static ShaderId shader(std::string_view name);  // kNone when unknown
  static ShaderParam shaderParam(ShaderId shader, std::string_view name);
  // Applies to every draw until changed; kNone is plain drawing. Reset to
  // plain drawing at the start of every frame.
  virtual void setShader(ShaderId /*shader*/) {}
  // Parameter values are kept per shader and may be set at any time.
  virtual void setShaderParam(ShaderParam /*param*/, float /*value*/) {}

  // Figures of the last completed frame.
  virtual RenderStats stats() const = 0;
};

inline ShaderId Renderer::shader(std::string_view name) {
  for (size_t i = 0; i < kShaders.size(); ++i)
    if (kShaders[i].name == name) return static_cast<ShaderId>(i);
  return kNone;
}

inline ShaderParam Renderer::shaderParam(ShaderId shader, std::string_view name) {
  if (shader < 0 || static_cast<size_t>(shader) >= kShaders.size() || name.empty()) return {};
  const auto& params = kShaders[static_cast<size_t>(shader)].params;
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i] == name) return {shader, static_cast<int32_t>(i)};
  return {};
}

}  // namespace tt
