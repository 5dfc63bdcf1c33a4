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
// With keep_picture, a frame drawn straight into the window's port is
// drawn only where it differs from the last frame: the last picture, kept
// in a texture, is copied back into the window, and only the boxes its
// changed draws cover (old and new places, damage.h) are drawn again, each
// with every draw that meets it, clipped to it, then copied into the
// texture. Every pixel is still made in the window, so the picture is the
// one a whole redraw makes. A frame that needs the frame canvas is drawn
// whole, as before, and the next one whole too.
//
// Draws are collected into one vertex batch and sent as one draw call until
// the texture, shader, blending or target changes; opaque images go with
// blending off. Textures live in a TextureBank, which packs images into
// shared pages as they arrive; the frame canvas is a render texture of the
// port's size, made when a frame needs it and dropped after a second of
// frames that did not.
//
// A change of screen takes two snapshots between frames (the carrier's,
// then its transition's): the frame between goes through the frame canvas,
// and the second snapshot is that canvas itself, handed over (a new one is
// made when a frame needs it). A slide (drawSlide) from such a snapshot
// draws the frame into the snapshot's columns that have left the port, and
// shows both parts from that one texture; a cross-fade
// (drawFade) over an opaque frame draws the frame straight into the port
// and the snapshot over it at the opacity left over. Either way the
// snapshot is the one texture of the port's size a transition holds.
#pragma once

#include "engine/image.h"
#include "engine/render.h"
#include "platform/gl/damage.h"
#include "platform/gl/gl.h"
#include "platform/gl/programs.h"
#include "platform/gl/texture_bank.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tt::gl {

struct GlOptions {
  int atlas_size = 2048;  // pixels a side; capped at the driver's limit
  // Images added after packImages are packed at the next beginFrame (or at
  // their first draw, if sooner); false: each gets its own texture.
  bool pack_new_images = true;
  // Keeps the window's picture and draws only what changed (for a window
  // whose back buffer is not kept after it is shown).
  bool keep_picture = false;
  // The kept picture is copied by framebuffer blits when the context is ES 3
  // or later; false: by drawing and texture copies, as on ES 2.
  bool blit_kept = true;
  // A slide or cross-fade keeps to its snapshot's texture; false: the frame
  // goes into a frame canvas of its own beside it (a second texture of the
  // port's size), as a reference to compare with.
  bool transitions_in_one_texture = true;
};

class GlRenderer final : public Renderer, private ImageListener {
 public:
  explicit GlRenderer(GlOptions options = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when the context cannot build plain drawing (built now if no draw
  // has yet); errors() tells why.
  bool ok() { return programs_.ok(); }
  // A draw found that plain drawing does not build: nothing is drawn.
  bool failed() const { return programs_.failed(); }
  const std::string& errors() const { return programs_.errors(); }
  int atlasPages() const { return bank_.atlasPages(); }
  // The next frame is drawn even when it asks for what the last one did
  // (the window lost its picture).
  void redrawNextFrame() {
    last_drawn_ = false;
    window_valid_ = false;
  }
  // Share of the window the last frame drew (0..1): 1 for a frame drawn
  // whole, 0 for one not drawn again; less for a frame drawn only where it
  // changed.
  double drawnShare() const { return drawn_share_; }
  // The window keeps its picture from one present to the next (it is
  // copied out, never swapped), so with keep_picture a changed frame draws
  // only its boxes into the window itself: no kept copy, no restore. Set by
  // the backend that presents so; off again (false) redraws whole.
  void setWindowKeepsPicture(bool on) {
    window_keeps_ = on;
    window_valid_ = false;
  }
  // Where the last frame drew in the window (window pixels, rows top-down):
  // none when it was not drawn again, the whole window when drawn whole.
  std::span<const PixelBox> presentBoxes() const { return {present_boxes_.data(), presents_}; }
  // Texture memory held, the frame canvas's included (four bytes a texel).
  size_t textureBytes() const {
    return bank_.textureBytes() +
           static_cast<size_t>(frame_canvas_.w) * static_cast<size_t>(frame_canvas_.h) * 4 +
           static_cast<size_t>(kept_.w) * static_cast<size_t>(kept_.h) * 4;
  }
  // Textures held at least as large as the last frame's port: the frame
  // canvas, the kept picture, canvases and snapshots.
  int portSizedTextures() const;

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
  void drawSlide(const ImageDraw& from, float x, float y) override;
  void drawFade(const ImageDraw& from, float x, float y, float alpha) override;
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
      kSlide,        // draw: the snapshot; f[0..1] where the frame canvas goes
      kFade,         // draw: the snapshot; f[0..1] where the frame canvas goes, f[2] alpha
    };
    Kind kind = Kind::kClear;
    int32_t i = 0, n = 0;
    std::array<float, 6> f{};
    Color color{};
    ImageDraw draw{};
    bool isDraw() const {
      return kind == Kind::kImage || kind == Kind::kRect || kind == Kind::kLine ||
             kind == Kind::kStrip;
    }
    bool operator==(const Command& o) const;
  };
  // What a frame was asked for.
  struct FrameRecord {
    int window_w = 0, window_h = 0;
    ViewPort view{};
    std::vector<Command> commands;
    std::vector<StripVertex> strips;
    // Where each command draws in the window (empty for the others); made
    // for frames drawn into the kept picture.
    std::vector<PixelBox> boxes;
    bool sameWindow(const FrameRecord& o) const;  // size and view
    bool operator==(const FrameRecord& o) const;
  };
  // Where a record's draws go and how, as its commands are walked in turn.
  struct RecordState {
    bool to_canvas = true;  // a frame starts on the frame canvas
    bool blend = true;
    ShaderId shader = kNone;
    // Takes in a target, blending or shader command; false for the others.
    bool take(const Command& c);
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
    PixelBox clip{0, 0, -1, -1};  // and to this, rows up, unless empty
    std::array<float, 4> proj{};  // ndc = pos * proj[0..1] + proj[2..3]
    PageId page = -1;             // the texture drawn into; -1 for the window
    bool valid = false;
  };

  static constexpr PageId kKeptPage = -3;  // batch_page_ of kept_

  void imageFreed(ImageId id) override;
  void storeClosed() override;

  // Recording and drawing what was recorded.
  bool recording() const { return recording_; }
  void record(const Command& c) { frame_.commands.push_back(c); }
  // Draws what this frame recorded so far through the frame canvas; the
  // rest of the frame is drawn as it comes.
  void drawRecorded();
  // Draws a frame's record; `direct`: the frame canvas's draws straight
  // into the window's port; `clip`: only inside that box, and only the
  // draws that meet it (record.boxes made).
  void replay(const FrameRecord& record, bool direct, const PixelBox* clip = nullptr);
  void run(const Command& c, const FrameRecord& record);
  // Draws what was recorded, and the last frame's picture is no longer
  // known to be in the window: for what touches the GL at once.
  void needGl();
  static bool drawableDirect(const FrameRecord& record);

  // The kept picture (gl_renderer_damage.cpp).
  // Draws frame_, drawable direct, into the kept picture where it changed
  // since last_frame_, and copies the picture into the window.
  void drawDamaged();
  // Fills record.boxes.
  void measure(FrameRecord& record);
  PixelBox box(const Command& c, const FrameRecord& record, bool to_window);
  // Adds what differs between the two records to `damage`.
  void diff(const FrameRecord& was, const FrameRecord& now, Damage& damage);
  // The same for two runs of draws, [a, a_end) of `was` and [b, b_end) of `now`.
  void diffDraws(const FrameRecord& was, size_t a, size_t a_end, const FrameRecord& now, size_t b,
                 size_t b_end, Damage& damage);
  // The two commands draw the same pixels (or set the same state).
  bool same(const FrameRecord& a, size_t i, const FrameRecord& b, size_t j);
  // A texture of the window's size and channels; false when refused.
  bool makeKept(int w, int h);
  void saveKept(const PixelBox& box);  // the window's pixels there into kept_
  void restoreKept();                  // kept_ into the window
  void drawDamagedInPlace();           // into a window that kept its picture
  // The frame is not drawn: the window goes on showing its picture, which
  // is already this frame's.
  void keepShown();
  // frame_ measured, and where it differs from last_frame_; all of it
  // unless last_frame_'s picture is what the frame draws over.
  Damage damageSinceLast(bool last_shown);
  // Each box drawn again, clipped to it: the frame's stats are theirs.
  void replayBoxes(const Damage& damage);
  void presentWhole();
  // Copies `up` (rows bottom-up) between two framebuffers of the window's size.
  void blitKept(GLuint from, GLuint to, const PixelBox& up);
  // Where an image's corners land in the target's units: top-left,
  // top-right, bottom-left, bottom-right; nullptr when it draws nothing.
  const ImageTexture* imageCorners(const ImageDraw& d, std::array<float, 8>& xy);
  static bool lineCorners(const std::array<float, 6>& f, std::array<float, 8>& xy);
  void ensureFrameCanvas();
  // Whether the record's frame can be drawn into its slide's snapshot
  // (slide_page_ and slide_seam_ set so).
  bool planSlide(const FrameRecord& record);
  // Whether the record's frame is drawn straight into the port under its
  // cross-fade's snapshot (fading_ set so).
  bool planFade(const FrameRecord& record);
  void setSpan(float lo, float hi);
  // The GL part of a frame's start (renderer.h's beginFrame); `bars`: the
  // window around the port cleared.
  void startFrame(bool bars = true);
  static bool drawnOpaque(const ImageTexture& t, const ImageDraw& d, ShaderId shader);
  // The last command of a record drawn straight into the window's port
  // that replaces every pixel of `clip` (window pixels, inside the port):
  // nothing before it shows there. kNoCover when none does.
  static constexpr size_t kNoCover = SIZE_MAX;
  size_t coverIn(const FrameRecord& record, const PixelBox& clip);
  // Layout units onto the window's port, as directTarget maps them.
  struct PortMap {
    float x = 0, y = 0, sx = 1, sy = 1, view_x = 0, view_y = 0;
    PixelBox port;
    float px(float unit_x) const { return x + (unit_x - view_x) * sx; }
    float py(float unit_y) const { return y + (unit_y - view_y) * sy; }
  };
  PortMap portMap(const FrameRecord& record);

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
  void doSlide(const ImageDraw& from, float x, float y);
  void doFade(const ImageDraw& from, float x, float y, float alpha);

  void flush();
  void use(const Target& target);
  void bindForFill(float& u, float& v);
  void bindPage(PageId page, bool blend);
  void push(const Vertex& v) { batch_.push_back(v); }
  void quad(const std::array<float, 8>& xy, const FrameRect& uv, Color c, float alpha);
  // Where the next `bytes` of vertices go in vbo_, left bound.
  size_t ringSpace(size_t bytes);
  Target frameTarget() const;
  Target directTarget() const;
  Target windowTarget() const;
  bool readFramebuffer(GLuint fbo, int w, int h, bool flip, PixelBuffer& out);

  Programs programs_;
  GlOptions options_;
  TextureBank bank_;
  ImageStore* store_ = nullptr;
  // Batches go into one vertex buffer one after another (glBufferSubData),
  // not a new buffer each (glBufferData allocates in the driver every time).
  GLuint vbo_ = 0;
  size_t ring_size_ = 0, ring_used_ = 0;  // bytes
  Page frame_canvas_;
  Page kept_;                       // a copy of the window's picture
  bool kept_valid_ = false;         // kept_ holds last_frame_'s picture
  const PixelBox* clip_ = nullptr;  // draws only inside it
  int kept_idle_ = 0;               // frames not drawn again in a row
  bool kept_wanted_ = false;        // the last frame changed with no kept picture
  bool blit_ = false;               // kept_ is a framebuffer, copied by blits
  bool window_keeps_ = false;       // see setWindowKeepsPicture
  bool window_valid_ = false;       // the window holds last_frame_'s picture
  std::array<PixelBox, Damage::kMaxBoxes + 1> present_boxes_{};
  size_t presents_ = 0;
  double drawn_share_ = 0;

  int window_w_ = 0, window_h_ = 0;
  ViewPort view_{};
  Target target_{};
  ImageId target_canvas_ = kNoImage;
  bool blending_ = true;
  ShaderId shader_ = kNone;
  std::array<std::array<float, 5>, kShaders.size()> params_{};

  FrameRecord frame_, last_frame_;
  bool in_frame_ = false;    // between beginFrame and endFrame
  bool recording_ = false;   // in a frame, and nothing drawn yet
  bool last_drawn_ = false;  // last_frame_ is the picture in the window
  // last_frame_ is the last frame drawn, of the attached store's images
  // (an image freed since is left out of it, as of the picture)
  bool last_replayable_ = false;
  bool canvas_wanted_ = false;        // the next frame goes through the frame canvas
  bool canvas_for_snapshot_ = false;  // the last frame did so, after a snapshot
  bool drawn_any_ = false;            // a frame has been drawn since the start
  bool last_skipped_ = false;         // the last frame was not drawn again
  bool direct_ = false;               // the frame canvas's draws go to the window's port
  bool last_direct_ = false;          // last_frame_ was drawn so
  int canvas_idle_ = 0;               // frames drawn without the frame canvas in a row
  // The slide's snapshot the frame canvas's draws go into, its columns left
  // of slide_seam_ (the rest still shows the snapshot); -1: none.
  PageId slide_page_ = -1;
  int slide_seam_ = 0;
  bool fading_ = false;              // the frame is under its cross-fade's snapshot
  std::array<float, 2> span_{0, 1};  // the blur's u_span

  std::vector<Vertex> batch_;
  bool batch_blend_ = true;  // the batch's draws blend
  bool gl_blend_ = true;     // GL_BLEND as set
  PageId batch_page_ = -1;
  GLuint last_texture_ = 0;  // of the last draw call this frame
  RenderStats current_{}, last_{};
};

}  // namespace tt::gl
