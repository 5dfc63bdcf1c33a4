// The OpenGL ES 2 renderer. Created and used on the thread whose GL context
// is current; it owns all GL state it touches, so nothing else may draw
// with that context between beginFrame and endFrame.
//
// A frame's draws are first recorded, and drawn at endFrame: a frame that
// asks for exactly what the last one did is not drawn again (stats()
// says so and the window keeps its picture); a frame that presents its
// canvas plainly, with nothing drawn to the window under it, is drawn
// straight into the window's port, with no frame-canvas pass. What needs
// the GL at once (a canvas drawn into or made, a snapshot, a read-back, a
// texture freed) draws what was recorded and the rest of the frame as it
// comes, through the frame canvas.
//
// Draws are collected into one vertex batch and sent as one draw call until
// the texture, shader, blending or target changes; opaque images go with
// blending off. Textures live in a TextureBank, which packs images into
// shared pages as they arrive; the frame canvas is a render texture of the
// port's size, made when a frame needs it and dropped after a second of
// frames that did not.
#pragma once

#include "engine/image.h"
#include "engine/render.h"
#include "platform/gl/gl.h"
#include "platform/gl/programs.h"
#include "platform/gl/texture_bank.h"

#include <array>
#include <string>
#include <vector>

namespace tt::gl {

struct GlOptions {
  int atlas_size = 2048;  // pixels a side; capped at the driver's limit
  // Images added after packImages are packed at the next beginFrame (or at
  // their first draw, if sooner); false: each gets its own texture.
  bool pack_new_images = true;
};

class GlRenderer final : public Renderer, private ImageListener {
 public:
  explicit GlRenderer(GlOptions options = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when the context could not build plain drawing; errors() tells why.
  bool ok() const { return programs_.ok(); }
  const std::string& errors() const { return programs_.errors(); }
  int atlasPages() const { return bank_.atlasPages(); }
  // The next frame is drawn even when it asks for what the last one did
  // (the window lost its picture).
  void redrawNextFrame() { last_drawn_ = false; }
  // Texture memory held, the frame canvas's included (four bytes a texel).
  size_t textureBytes() const {
    return bank_.textureBytes() +
           static_cast<size_t>(frame_canvas_.w) * static_cast<size_t>(frame_canvas_.h) * 4;
  }

  void attachImages(ImageStore* store) override;
  void packImages() override;
  void beginFrame(int window_w, int window_h, const ViewPort& view) override;
  void setTarget(DrawTarget target) override;
  void setCanvasTarget(ImageId canvas) override;
  void clear(Color color) override;
  void drawImage(const ImageDraw& draw) override;
  void fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) override;
  void drawLine(float x0, float y0, float x1, float y1, float width, Color color,
                float alpha) override;
  void drawStrip(std::span<const StripVertex> vertices) override;
  void setBlending(bool on) override;
  void presentFrameCanvas() override;
  void drawFrameCanvas(float x, float y, float alpha) override;
  void endFrame() override;
  ImageId createCanvas(ImageStore& store, int w, int h) override;
  ImageId snapshotFrameCanvas(ImageStore& store) override;
  bool readPixels(DrawTarget target, PixelBuffer& out) override;
  bool readCanvasPixels(ImageId canvas, PixelBuffer& out) override;
  void setShader(ShaderId shader) override;
  void setShaderParam(ShaderParam param, float value) override;
  RenderStats stats() const override { return last_; }

 private:
  // One recorded call; the members its kind uses.
  struct Command {
    enum class Kind : uint8_t {
      kTarget,       // i: DrawTarget
      kClear,        // color
      kImage,        // draw
      kRect,         // f[0..3], color, f[4] alpha
      kLine,         // f[0..3], f[4] width, color, f[5] alpha
      kStrip,        // i: first of strips_, n: count
      kBlending,     // i: on
      kShader,       // i: ShaderId
      kParam,        // i: shader, n: index, f[0]: value
      kPresent,      // presentFrameCanvas
      kFrameCanvas,  // f[0..1] where, f[2] alpha
    };
    Kind kind = Kind::kClear;
    int32_t i = 0, n = 0;
    std::array<float, 6> f{};
    Color color{};
    ImageDraw draw{};
    bool operator==(const Command& o) const;
  };
  // What a frame was asked for.
  struct FrameRecord {
    int window_w = 0, window_h = 0;
    ViewPort view{};
    std::vector<Command> commands;
    std::vector<StripVertex> strips;
    bool operator==(const FrameRecord& o) const;
  };

  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  // Where draws go: a framebuffer, its size and the map from target units.
  struct Target {
    GLuint fbo = 0;
    int x = 0, y = 0;  // viewport corner; the port when drawing the frame into the window
    int w = 0, h = 0;
    bool scissor = false;         // clipped to the viewport
    std::array<float, 4> proj{};  // ndc = pos * proj[0..1] + proj[2..3]
    PageId page = -1;             // the texture drawn into; -1 for the window
    bool valid = false;
  };

  void imageFreed(ImageId id) override;
  void storeClosed() override;

  // Recording and drawing what was recorded.
  bool recording() const { return recording_; }
  void record(const Command& c) { frame_.commands.push_back(c); }
  // Draws what this frame recorded so far through the frame canvas; the
  // rest of the frame is drawn as it comes.
  void drawRecorded();
  // Draws a frame's record; `direct`: the frame canvas's draws straight
  // into the window's port.
  void replay(const FrameRecord& record, bool direct);
  void run(const Command& c, const FrameRecord& record);
  // Draws what was recorded, and the last frame's picture is no longer
  // known to be in the window: for what touches the GL at once.
  void needGl();
  static bool drawableDirect(const FrameRecord& record);
  void ensureFrameCanvas();
  // The GL part of a frame's start (renderer.h's beginFrame).
  void startFrame();

  // The calls themselves.
  void doTarget(DrawTarget target);
  void doClear(Color color);
  void doImage(const ImageDraw& draw);
  void doRect(float x0, float y0, float x1, float y1, Color color, float alpha);
  void doLine(float x0, float y0, float x1, float y1, float width, Color color, float alpha);
  void doStrip(std::span<const StripVertex> vertices);
  void doBlending(bool on);
  void doShader(ShaderId shader);
  void doParam(ShaderParam param, float value);
  void doFrameCanvas(float x, float y, float alpha);

  void flush();
  void use(const Target& target);
  void bindForFill(float& u, float& v);
  void bindPage(PageId page, bool blend);
  void push(const Vertex& v) { batch_.push_back(v); }
  void quad(const std::array<float, 8>& xy, const FrameRect& uv, Color c, float alpha);
  Target frameTarget() const;
  Target directTarget() const;
  Target windowTarget() const;
  bool readFramebuffer(GLuint fbo, int w, int h, bool flip, PixelBuffer& out);

  Programs programs_;
  TextureBank bank_;
  ImageStore* store_ = nullptr;
  GLuint vbo_ = 0;
  Page frame_canvas_;

  int window_w_ = 0, window_h_ = 0;
  ViewPort view_{};
  Target target_{};
  ImageId target_canvas_ = kNoImage;
  bool blending_ = true;
  ShaderId shader_ = kNone;
  std::array<std::array<float, 5>, kShaders.size()> params_{};

  FrameRecord frame_, last_frame_;
  bool in_frame_ = false;      // between beginFrame and endFrame
  bool recording_ = false;     // in a frame, and nothing drawn yet
  bool last_drawn_ = false;    // last_frame_ is the picture in the window
  bool last_skipped_ = false;  // the last frame was not drawn again
  bool direct_ = false;        // the frame canvas's draws go to the window's port
  bool last_direct_ = false;   // last_frame_ was drawn so
  int canvas_idle_ = 0;        // frames drawn without the frame canvas in a row

  std::vector<Vertex> batch_;
  bool batch_blend_ = true;  // the batch's draws blend
  bool gl_blend_ = true;     // GL_BLEND as set
  PageId batch_page_ = -1;
  GLuint last_texture_ = 0;  // of the last draw call this frame
  RenderStats current_{}, last_{};
};

}  // namespace tt::gl
