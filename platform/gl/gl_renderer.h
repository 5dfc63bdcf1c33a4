// The OpenGL ES 2 renderer. Created and used on the thread whose GL context
// is current; it owns all GL state it touches, so nothing else may draw
// with that context between beginFrame and endFrame.
//
// Draws are collected into one vertex batch and sent as one draw call until
// the texture, shader, blending or target changes. Textures live in a
// TextureBank, which packs images into shared pages as they arrive; the
// frame canvas is a render texture of the port's size.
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
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  // Where draws go: a framebuffer, its size and the map from target units.
  struct Target {
    GLuint fbo = 0;
    int w = 0, h = 0;
    std::array<float, 4> proj{};  // ndc = pos * proj[0..1] + proj[2..3]
    PageId page = -1;             // the texture drawn into; -1 for the window
    bool valid = false;
  };

  void imageFreed(ImageId id) override;
  void storeClosed() override;

  void flush();
  void use(const Target& target);
  void bindForFill(float& u, float& v);
  void bindPage(PageId page);
  void push(const Vertex& v) { batch_.push_back(v); }
  void quad(const std::array<float, 8>& xy, const FrameRect& uv, Color c, float alpha);
  void resizeFrameCanvas(int w, int h);
  Target frameTarget() const;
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

  std::vector<Vertex> batch_;
  PageId batch_page_ = -1;
  GLuint last_texture_ = 0;  // of the last draw call this frame
  RenderStats current_{}, last_{};
};

}  // namespace tt::gl
