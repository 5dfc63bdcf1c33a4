#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace tt::gl {

namespace {

constexpr size_t kMaxVertices = 6 * 4096;
// The vertex ring's first size: a few frames of a busy screen's batches.
constexpr size_t kRingMinBytes = size_t{64} << 10;
// Pages of the bank count from 0. Negative numbers stand for what lies outside it: -1 is no page,
// and this one is the frame canvas.
constexpr PageId kFrameCanvasPage = -2;
constexpr int kCanvasIdleFrames = 30;         // a second at 30 frames per second
constexpr float kOpaqueDrawArea = 256 * 256;  // target units, drawn
// Rows follow the order of kShaders and columns the parameter index that setShaderParam takes.
constexpr float kDefaultParams[kShaders.size()][5] = {
    {0, 0, 0, 0, 0},  // blur: unchanged, one texel a step
    {1, 0, 0, 0, 0},  // desaturate: fully grey
    {0, 0, 0, 0, 0},  // cutout: an empty rectangle
};

// Written so that a negative or NaN alpha fails the comparison and gives 0, and one above 1 counts
// as 1. A colour alpha of 200 at 0.5 gives 100.
uint8_t opacity(uint8_t a, float alpha) {
  const float v = static_cast<float>(a) * (alpha > 0 ? std::min(alpha, 1.0f) : 0.0f);
  return static_cast<uint8_t>(std::lround(v));
}

// At least 1, since the result sizes textures and viewports: 0.4 gives 1, 575.5 gives 576.
int pixels(float v) {
  return std::max(1, static_cast<int>(std::lround(v)));
}

}  // namespace

// Needs a current GL context, as the destructor does. The shader parameters are set to their
// defaults only here; beginFrame leaves them, so a changed one carries over to later frames.
GlRenderer::GlRenderer(GlOptions options)
    : options_(options), bank_(options.atlas_size, options.pack_new_images) {
  glGenBuffers(1, &vbo_);
  batch_.reserve(kMaxVertices);
  for (size_t s = 0; s < kShaders.size(); ++s)
    std::copy(std::begin(kDefaultParams[s]), std::end(kDefaultParams[s]), params_[s].begin());
}

GlRenderer::~GlRenderer() {
  // The store may have been given another listener meanwhile, which must stay.
  if (store_ && store_->listener() == this) store_->setListener(nullptr);
  destroyPage(frame_canvas_);
  destroyPage(kept_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

// --- images ---

bool GlRenderer::Command::operator==(const Command& o) const {
  // Each command fills only the fields its kind uses and leaves the others at their defaults, so
  // comparing all of them works for every kind. A NaN is unequal to itself, which merely gets the
  // frame drawn again.
  const ImageDraw &a = draw, &b = o.draw;
  return kind == o.kind && i == o.i && n == o.n && f == o.f && color == o.color &&
         a.image == b.image && a.frame == b.frame && a.x == b.x && a.y == b.y &&
         a.xscale == b.xscale && a.yscale == b.yscale && a.angle == b.angle && a.tint == b.tint &&
         a.alpha == b.alpha;
}

bool GlRenderer::FrameRecord::sameWindow(const FrameRecord& o) const {
  const ViewPort &a = view, &b = o.view;
  return window_w == o.window_w && window_h == o.window_h && a.x == b.x && a.y == b.y &&
         a.w == b.w && a.h == b.h && a.port_x == b.port_x && a.port_y == b.port_y &&
         a.port_w == b.port_w && a.port_h == b.port_h;
}

bool GlRenderer::FrameRecord::operator==(const FrameRecord& o) const {
  // Strip commands hold only an offset and a count, so equal commands can still stand for vertices
  // that moved; the vertices are compared as well.
  return sameWindow(o) && commands == o.commands &&
         std::equal(strips.begin(), strips.end(), o.strips.begin(), o.strips.end(),
                    [](const StripVertex& p, const StripVertex& q) {
                      return p.x == q.x && p.y == q.y && p.color == q.color && p.alpha == q.alpha;
                    });
}

// Ends recording in the middle of a frame: the commands so far are drawn, and later calls of that
// frame go to GL at once. No full record of the frame exists then, so the next one must not be
// taken for unchanged.
void GlRenderer::needGl() {
  drawRecorded();
  last_drawn_ = false;
  // What changes a picture outside the draws (a canvas drawn into, an image
  // freed whose handle may come back as another) is not in the difference.
  kept_valid_ = false;
}

void GlRenderer::attachImages(ImageStore* store) {
  if (store == store_) return;
  needGl();
  flush();
  if (store_ && store_->listener() == this) store_->setListener(nullptr);
  bank_.attach(store);
  store_ = store;
  last_replayable_ = false;
  if (store_) store_->setListener(this);
  batch_page_ = -1;
  if (target_canvas_ != kNoImage) {
    target_canvas_ = kNoImage;
    target_.valid = false;
  }
}

void GlRenderer::packImages() {
  drawRecorded();
  flush();
  bank_.packAll();
}

void GlRenderer::imageFreed(ImageId id) {
  needGl();  // what was recorded with it is drawn first
  flush();
  if (id == target_canvas_) {
    target_canvas_ = kNoImage;
    target_.valid = false;
  }
  bank_.imageFreed(id);
  // The bank may have released the page along with the image. Forgetting its number makes the next
  // draw bind a page again instead of adding to a batch without a texture.
  if (batch_page_ >= 0 && !bank_.page(batch_page_).tex) batch_page_ = -1;
}

void GlRenderer::storeClosed() {
  recording_ = false;  // what was recorded cannot be drawn any more
  last_drawn_ = last_replayable_ = false;
  kept_valid_ = false;
  batch_.clear();
  store_ = nullptr;
  bank_.storeClosed();
  batch_page_ = -1;
  if (target_canvas_ != kNoImage) {
    target_canvas_ = kNoImage;
    target_.valid = false;
  }
}

ImageId GlRenderer::createCanvas(ImageStore& store, int w, int h) {
  needGl();
  attachImages(&store);
  return bank_.createCanvas(store, w, h);
}

ImageId GlRenderer::snapshotFrameCanvas(ImageStore& store) {
  // Before the first frame there is no picture to copy: no image, rather
  // than a blank one and a frame canvas to take it from.
  if (!drawn_any_) return kNoImage;
  // A frame drawn straight into the window (or into a slide's snapshot)
  // left no picture in the frame canvas: drawn there again (without the
  // images freed since, as the window would show it now).
  const bool redraw = !in_frame_ && last_replayable_ && last_direct_;
  needGl();
  attachImages(&store);
  if (redraw) {
    replay(last_frame_, false);
    last_direct_ = false;
  }
  ensureFrameCanvas();
  flush();
  const int w = frame_canvas_.w, h = frame_canvas_.h;
  if (!frame_canvas_.fbo) return kNoImage;
  // A snapshot between frames starts a change of screen: the carrier's
  // (a copy), then, a frame later, once the screen's images are freed, its
  // transition's. That frame goes into the frame canvas (which then holds it
  // whatever is freed), and the transition's snapshot is that canvas itself,
  // handed over: the transition draws from it alone, and the next frame
  // that needs a frame canvas makes one. (Drawn into and read, a texture
  // takes twice its size under a software rasteriser: two such at once
  // would cost more than the copy.)
  if (!in_frame_ && canvas_for_snapshot_) {
    if (target_.fbo == frame_canvas_.fbo) target_.valid = false;
    canvas_idle_ = 0;
    last_direct_ = true;  // the frame canvas holds the last frame no more
    canvas_for_snapshot_ = false;
    return bank_.adopt(store, std::exchange(frame_canvas_, Page{}));
  }
  if (!in_frame_) canvas_wanted_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_canvas_.fbo);
  const GLuint tex = makeTexture(w, h, nullptr);
  if (!tex) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    return kNoImage;
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  Page copy;
  copy.tex = tex;
  copy.w = w;
  copy.h = h;
  return bank_.adopt(store, std::move(copy));
}

int GlRenderer::portSizedTextures() const {
  const int w = std::min(pixels(view_.port_w), bank_.maxSize());
  const int h = std::min(pixels(view_.port_h), bank_.maxSize());
  const auto at_least = [&](const Page& p) { return p.tex && p.w >= w && p.h >= h ? 1 : 0; };
  return bank_.pagesAtLeast(w, h) + at_least(frame_canvas_) + at_least(kept_);
}

// --- frame and targets ---

void GlRenderer::beginFrame(int window_w, int window_h, const ViewPort& view) {
  if (recording_) endFrame();  // a frame left unfinished is drawn as it is
  // What the last frame's handlers loaded goes into the atlas in one go. A
  // page that grows gives its images other texture coordinates, which can
  // sample a shade differently: the kept picture is drawn whole again.
  if (bank_.packPending()) kept_valid_ = window_valid_ = false;
  bank_.packNew();
  // At least 1, because windowTarget divides by these.
  frame_.window_w = std::max(window_w, 1);
  frame_.window_h = std::max(window_h, 1);
  frame_.view = view;
  frame_.commands.clear();
  frame_.strips.clear();
  window_w_ = frame_.window_w;
  window_h_ = frame_.window_h;
  view_ = view;
  // Each frame starts from the same shader and blending, so equal command lists give equal
  // pictures, apart from shader parameters, which endFrame treats separately.
  shader_ = kNone;
  blending_ = true;
  recording_ = in_frame_ = true;
}

void GlRenderer::ensureFrameCanvas() {
  const int cw = std::min(pixels(view_.port_w), bank_.maxSize());
  const int ch = std::min(pixels(view_.port_h), bank_.maxSize());
  if (cw == frame_canvas_.w && ch == frame_canvas_.h && frame_canvas_.tex) return;
  flush();
  destroyPage(frame_canvas_);
  frame_canvas_ = bank_.makeRenderPage(cw, ch);
  if (target_.valid) glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
}

void GlRenderer::startFrame(bool bars) {
  batch_.clear();
  batch_page_ = -1;
  current_ = {};
  last_texture_ = 0;
  target_canvas_ = kNoImage;
  if (!direct_ && slide_page_ < 0) ensureFrameCanvas();
  shader_ = kNone;
  span_ = {0, 1};
  blending_ = true;
  batch_blend_ = gl_blend_ = true;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
  // The bars around the port.
  if (bars) {
    use(windowTarget());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  use(direct_ ? directTarget() : frameTarget());
}

void GlRenderer::drawRecorded() {
  if (!recording_) return;
  // Recording must be off afterwards so that later calls reach GL. The replay goes through the
  // frame canvas, not directly, because the rest of the frame is still unknown and may use it.
  recording_ = false;
  replay(frame_, false);
}

bool GlRenderer::RecordState::take(const Command& c) {
  switch (c.kind) {
    case Command::Kind::kTarget:
      to_canvas = c.i == static_cast<int32_t>(DrawTarget::kFrameCanvas);
      return true;
    case Command::Kind::kBlending:
      blend = c.i != 0;
      return true;
    case Command::Kind::kShader:
      shader = c.i;
      return true;
    default:
      return false;
  }
}

// Plainly presented, the frame canvas is only a copy: its draws can go to
// the window's port instead when they all come before the present and
// nothing is drawn to the window before it, with blending on and no shader
// (as the canvas, cleared opaque, would be shown).
bool GlRenderer::drawableDirect(const FrameRecord& record) {
  bool presented = false;
  RecordState st;
  for (const Command& c : record.commands) {
    if (st.take(c)) continue;
    switch (c.kind) {
      case Command::Kind::kParam:
        break;
      case Command::Kind::kPresent:
        if (presented || st.shader != kNone || !st.blend) return false;
        presented = true;
        break;
      case Command::Kind::kFrameCanvas:
      case Command::Kind::kSlide:
      case Command::Kind::kFade:
        return false;
      default:  // a draw
        if (st.to_canvas == presented || (st.to_canvas && !st.blend)) return false;
        break;
    }
  }
  return presented;
}

void GlRenderer::replay(const FrameRecord& record, bool direct, const PixelBox* clip) {
  window_w_ = record.window_w;
  window_h_ = record.window_h;
  view_ = record.view;
  direct_ = direct;
  clip_ = clip;
  // In a box, what a later draw covers whole is not drawn, the bars
  // around the port neither.
  const size_t cover = clip && direct ? coverIn(record, *clip) : kNoCover;
  startFrame(cover == kNoCover);
  for (size_t i = 0; i < record.commands.size(); ++i) {
    // A draw outside the box would be clipped away whole.
    if (clip && !record.boxes[i].empty() && !record.boxes[i].intersects(*clip)) continue;
    const Command& c = record.commands[i];
    if (cover != kNoCover && i < cover && (c.isDraw() || c.kind == Command::Kind::kClear)) continue;
    run(c, record);
  }
  flush();
  clip_ = nullptr;
}

void GlRenderer::run(const Command& c, const FrameRecord& record) {
  const auto& f = c.f;
  switch (c.kind) {
    case Command::Kind::kTarget:
      doTarget(static_cast<DrawTarget>(c.i));
      return;
    case Command::Kind::kClear:
      doClear(c.color);
      return;
    case Command::Kind::kImage:
      doImage(c.draw);
      return;
    case Command::Kind::kRect:
      doRect(f[0], f[1], f[2], f[3], c.color, f[4]);
      return;
    case Command::Kind::kLine:
      doLine(f[0], f[1], f[2], f[3], f[4], c.color, f[5]);
      return;
    case Command::Kind::kStrip:
      doStrip(std::span(record.strips).subspan(static_cast<size_t>(c.i), static_cast<size_t>(c.n)));
      return;
    case Command::Kind::kBlending:
      blending_ = c.i != 0;
      return;
    case Command::Kind::kShader:
      doShader(c.i);
      return;
    case Command::Kind::kParam:
      doParam({c.i, c.n}, f[0]);
      return;
    case Command::Kind::kPresent:
      if (!direct_) doFrameCanvas(view_.port_x, view_.port_y, 1);
      return;
    case Command::Kind::kFrameCanvas:
      doFrameCanvas(f[0], f[1], f[2]);
      return;
    case Command::Kind::kSlide:
      doSlide(c.draw, f[0], f[1]);
      return;
    case Command::Kind::kFade:
      doFade(c.draw, f[0], f[1], f[2]);
      return;
  }
}

GlRenderer::Target GlRenderer::frameTarget() const {
  Target t;
  t.fbo = frame_canvas_.fbo;
  t.w = frame_canvas_.w;
  t.h = frame_canvas_.h;
  t.page = kFrameCanvasPage;
  t.valid = frame_canvas_.fbo != 0;
  if (slide_page_ >= 0) {
    // The snapshot's columns that have left the port, and no others.
    const Page& p = bank_.page(slide_page_);
    t.fbo = p.fbo;
    t.w = p.w;
    t.h = p.h;
    t.page = slide_page_;
    t.valid = p.fbo != 0;
    t.clip = {0, 0, slide_seam_, p.h};
  }
  const float vw = view_.w > 0 ? view_.w : 1, vh = view_.h > 0 ? view_.h : 1;
  // Layout top lands on the texture's first row, as uploaded images have it.
  t.proj = {2 / vw, 2 / vh, -1 - 2 * view_.x / vw, -1 - 2 * view_.y / vh};
  return t;
}

// The frame canvas's units mapped onto the window's port, top row up.
GlRenderer::Target GlRenderer::directTarget() const {
  Target t = frameTarget();
  t.fbo = 0;
  t.page = -1;
  t.w = std::min(pixels(view_.port_w), bank_.maxSize());
  t.h = std::min(pixels(view_.port_h), bank_.maxSize());
  t.x = static_cast<int>(std::lround(view_.port_x));
  // GL counts window rows from the bottom: in a window 575 high, a port 500 high at port_y 20
  // starts at row 575 - 20 - 500 = 55.
  t.y = window_h_ - static_cast<int>(std::lround(view_.port_y)) - t.h;
  // glClear ignores the viewport, so only the scissor keeps a clear of the canvas from wiping the
  // bars.
  t.scissor = true;
  t.valid = true;
  const float vw = view_.w > 0 ? view_.w : 1, vh = view_.h > 0 ? view_.h : 1;
  // The y scale is negative, unlike the canvas's, because the window's first row is its lowest.
  t.proj = {2 / vw, -2 / vh, -1 - 2 * view_.x / vw, 1 + 2 * view_.y / vh};
  return t;
}

GlRenderer::Target GlRenderer::windowTarget() const {
  Target t;
  t.w = window_w_;
  t.h = window_h_;
  t.valid = true;
  const auto w = static_cast<float>(window_w_), h = static_cast<float>(window_h_);
  t.proj = {2 / w, -2 / h, -1, 1};
  return t;
}

void GlRenderer::use(const Target& target) {
  flush();
  target_ = target;
  if (!target_.valid) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  glViewport(target_.x, target_.y, target_.w, target_.h);
  PixelBox box{target_.x, target_.y, target_.x + target_.w, target_.y + target_.h};  // rows up
  if (clip_) {
    const PixelBox up{clip_->x0, window_h_ - clip_->y1, clip_->x1, window_h_ - clip_->y0};
    box = target_.scissor ? box.clipped(up) : up;
  }
  const bool clipped = target_.clip.x1 >= target_.clip.x0;
  if (clipped) box = box.clipped(target_.clip);
  if (target_.scissor || clip_ || clipped) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void GlRenderer::setTarget(DrawTarget target) {
  Command c;
  c.kind = Command::Kind::kTarget;
  c.i = static_cast<int32_t>(target);
  if (recording_) return record(c);
  doTarget(target);
}

void GlRenderer::doTarget(DrawTarget target) {
  target_canvas_ = kNoImage;
  if (target == DrawTarget::kWindow) return use(windowTarget());
  use(direct_ ? directTarget() : frameTarget());
}

// Not recorded, as the commands have no kind for it. An unknown id, or an image whose page has no
// framebuffer, gives an invalid target, so the draws that follow are dropped.
void GlRenderer::setCanvasTarget(ImageId canvas) {
  needGl();
  const ImageTexture* t = bank_.lookup(canvas);
  Target next;
  if (t && bank_.page(t->page).fbo) {
    const Page& p = bank_.page(t->page);
    next.fbo = p.fbo;
    next.w = p.w;
    next.h = p.h;
    next.page = t->page;
    next.valid = true;
    next.proj = {2.0f / static_cast<float>(p.w), 2.0f / static_cast<float>(p.h), -1, -1};
  }
  use(next);
  target_canvas_ = next.valid ? canvas : kNoImage;
}

void GlRenderer::endFrame() {
  bool used_canvas = true;
  if (recording_) {
    recording_ = false;
    // A shader's parameters may have changed between frames: drawn again.
    const bool shaded = std::any_of(
        frame_.commands.begin(), frame_.commands.end(),
        [](const Command& c) { return c.kind == Command::Kind::kShader && c.i != kNone; });
    if (last_drawn_ && !shaded && !canvas_wanted_ && frame_ == last_frame_) {
      keepShown();
      last_.unchanged = true;
      in_frame_ = false;
      if (++canvas_idle_ >= kCanvasIdleFrames) destroyPage(frame_canvas_);
      return;
    }
    used_canvas = !drawableDirect(frame_);
    // Drawn into its slide's snapshot or under its fade's, the frame needs
    // no frame canvas; the one after a snapshot goes through it. Either way
    // the kept picture, unused while the window changes whole, goes.
    const bool in_place = used_canvas && (planSlide(frame_) || planFade(frame_));
    const bool wanted = std::exchange(canvas_wanted_, false);
    canvas_for_snapshot_ = wanted && !in_place;
    if (in_place || wanted) {
      used_canvas = !in_place;
      destroyPage(kept_);
      kept_valid_ = kept_wanted_ = false;
    }
    drawn_share_ = 1;
    if (options_.keep_picture && !used_canvas && !shaded && !in_place) {
      if (window_keeps_)
        drawDamagedInPlace();
      else
        drawDamaged();
    } else {
      replay(frame_, !used_canvas && slide_page_ < 0);
      slide_page_ = -1;
      fading_ = false;
      kept_valid_ = false;
      presentWhole();
    }
    std::swap(frame_, last_frame_);
    last_drawn_ = last_replayable_ = true;
  } else {
    flush();
    canvas_wanted_ = canvas_for_snapshot_ = false;  // drawn as it came
    last_drawn_ = last_replayable_ = false;
    kept_valid_ = false;
    presentWhole();
    window_valid_ = false;
  }
  in_frame_ = false;
  drawn_any_ = true;
  last_direct_ = !used_canvas;
  last_ = current_;
  // A second of frames without it: the frame canvas's memory goes back.
  canvas_idle_ = used_canvas ? 0 : canvas_idle_ + 1;
  if (canvas_idle_ >= kCanvasIdleFrames) destroyPage(frame_canvas_);
}

void GlRenderer::keepShown() {
  current_.unchanged = true;
  presents_ = 0;
  drawn_share_ = 0;
  // A picture that stays: its copy's memory goes back.
  kept_wanted_ = false;
  if (++kept_idle_ >= kCanvasIdleFrames) {
    destroyPage(kept_);
    kept_valid_ = false;
  }
}

// --- state ---

void GlRenderer::setBlending(bool on) {
  Command c;
  c.kind = Command::Kind::kBlending;
  c.i = on ? 1 : 0;
  if (recording_) return record(c);
  blending_ = on;
}

void GlRenderer::setShader(ShaderId shader) {
  // An unknown shader counts as none, so the number is a valid index or kNone from here on.
  if (shader < 0 || static_cast<size_t>(shader) >= kShaders.size()) shader = kNone;
  Command c;
  c.kind = Command::Kind::kShader;
  c.i = shader;
  if (recording_) return record(c);
  doShader(shader);
}

void GlRenderer::doShader(ShaderId shader) {
  if (shader == shader_) return;
  flush();
  shader_ = shader;
}

void GlRenderer::setShaderParam(ShaderParam param, float value) {
  // Values that are not finite are ignored, so the parameter keeps its last good value.
  if (!param.valid() || static_cast<size_t>(param.shader) >= kShaders.size() || param.index >= 5 ||
      !std::isfinite(value))
    return;
  Command c;
  c.kind = Command::Kind::kParam;
  c.i = param.shader;
  c.n = param.index;
  c.f[0] = value;
  if (recording_) return record(c);
  doParam(param, value);
}

void GlRenderer::doParam(ShaderParam param, float value) {
  float& slot = params_[static_cast<size_t>(param.shader)][static_cast<size_t>(param.index)];
  if (slot == value) return;
  // Triangles waiting in the batch were meant to be drawn with the old value. With another shader
  // active they do not use it and can wait.
  if (param.shader == shader_) flush();
  slot = value;
}

// --- batch ---

void GlRenderer::bindPage(PageId page, bool blend) {
  if (page == batch_page_ && blend == batch_blend_) return;
  flush();
  batch_page_ = page;
  batch_blend_ = blend;
}

void GlRenderer::bindForFill(float& u, float& v) {
  // Plain fills sample a white texel kept in the atlas, so they can share a batch with images. The
  // atlas already bound is preferred, then the first one; the separate white page serves only when
  // there is none, sampled at its centre.
  const bool atlas = batch_page_ >= 0 && bank_.page(batch_page_).atlas;
  bindPage(atlas                     ? batch_page_
           : bank_.firstAtlas() >= 0 ? bank_.firstAtlas()
                                     : bank_.whitePage(),
           blending_);
  const Page& p = bank_.page(batch_page_);
  u = p.atlas ? p.white_u / static_cast<float>(p.w) : 0.5f;
  v = p.atlas ? p.white_v / static_cast<float>(p.h) : 0.5f;
}

void GlRenderer::flush() {
  if (batch_.empty()) return;
  const Page* page = batch_page_ == kFrameCanvasPage ? &frame_canvas_
                     : batch_page_ == kKeptPage      ? &kept_
                     : batch_page_ >= 0              ? &bank_.page(batch_page_)
                                                     : nullptr;
  if (!target_.valid || !page || !page->tex) {
    batch_.clear();
    return;
  }
  if (batch_blend_ != gl_blend_) {
    if (batch_blend_)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    gl_blend_ = batch_blend_;
  }
  const Program& prog = programs_.get(shader_);
  glUseProgram(prog.id);
  glUniform4fv(prog.proj, 1, target_.proj.data());
  if (prog.texel >= 0) glUniform1f(prog.texel, 1.0f / static_cast<float>(page->w));
  if (prog.span >= 0) glUniform2f(prog.span, span_[0], span_[1]);
  if (shader_ >= 0) {
    const auto& values = params_[static_cast<size_t>(shader_)];
    for (size_t i = 0; i < values.size(); ++i)
      if (prog.params[i] >= 0) glUniform1f(prog.params[i], values[i]);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, page->tex);
  if (page->tex != last_texture_) ++current_.texture_switches;
  last_texture_ = page->tex;

  const size_t at = ringSpace(batch_.size() * sizeof(Vertex));
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                  static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data());
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kAttrPos);
  glEnableVertexAttribArray(kAttrUv);
  glEnableVertexAttribArray(kAttrColor);
  // Offsets into the bound buffer, passed as pointers by the API's design.
  glVertexAttribPointer(kAttrPos, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(at + offsetof(Vertex, x)));
  glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(at + offsetof(Vertex, u)));
  glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<const void*>(at + offsetof(Vertex, r)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  ++current_.draw_calls;
  batch_.clear();
}

size_t GlRenderer::ringSpace(size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (ring_used_ + bytes <= ring_size_) {
    const size_t at = ring_used_;
    ring_used_ += bytes;
    return at;
  }
  // Full: new storage, the old left to the draws that read it (no wait for
  // them), sized for at least four such batches, so this is rare.
  if (ring_size_ < 4 * bytes) ring_size_ = std::max({ring_size_ * 2, 4 * bytes, kRingMinBytes});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ring_size_), nullptr, GL_STREAM_DRAW);
  ring_used_ = bytes;
  return 0;
}

// xy: top-left, top-right, bottom-left, bottom-right corners.
void GlRenderer::quad(const std::array<float, 8>& xy, const FrameRect& uv, Color c, float alpha) {
  // Checked before adding, so the batch stays within the memory reserved for it. flush leaves the
  // page and blending as they are, and the quad goes on with the same ones.
  if (batch_.size() + 6 > kMaxVertices) flush();
  const uint8_t a = opacity(c.a, alpha);
  const Vertex tl{xy[0], xy[1], uv.u0, uv.v0, c.r, c.g, c.b, a};
  const Vertex tr{xy[2], xy[3], uv.u1, uv.v0, c.r, c.g, c.b, a};
  const Vertex bl{xy[4], xy[5], uv.u0, uv.v1, c.r, c.g, c.b, a};
  const Vertex br{xy[6], xy[7], uv.u1, uv.v1, c.r, c.g, c.b, a};
  push(tl);
  push(tr);
  push(bl);
  push(tr);
  push(br);
  push(bl);
}

void GlRenderer::clear(Color color) {
  Command c;
  c.kind = Command::Kind::kClear;
  c.color = color;
  if (recording_) return record(c);
  doClear(color);
}

void GlRenderer::doClear(Color color) {
  // Draws batched before the clear must land first, or they would appear on top of it.
  flush();
  if (!target_.valid) return;
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::drawImage(const ImageDraw& d) {
  Command c;
  c.kind = Command::Kind::kImage;
  c.draw = d;
  if (recording_) return record(c);
  doImage(d);
}

void GlRenderer::doImage(const ImageDraw& d) {
  if (!target_.valid || !store_) return;
  // Packing may grow a page: the batch's coordinates are of its old size.
  if (bank_.packPending()) flush();
  std::array<float, 8> xy{};
  const ImageTexture* t = imageCorners(d, xy);
  if (!t) return;
  if (target_.page >= 0 && t->page == target_.page) return;  // a canvas into itself
  const int n = static_cast<int>(t->frames.size());
  int f = d.frame % n;
  if (f < 0) f += n;
  bindPage(t->page, blending_ && !drawnOpaque(*t, d, shader_));
  quad(xy, uv(t->frames[static_cast<size_t>(f)], bank_.page(t->page)), d.tint, d.alpha);
}

// A large opaque image drawn fully opaque replaces what is under it
// anyway: blending it would only cost the rasteriser. Small ones stay in
// the blended batch, which a change of blending would break.
bool GlRenderer::drawnOpaque(const ImageTexture& t, const ImageDraw& d, ShaderId shader) {
  const float area = std::abs(static_cast<float>(t.w * t.h) * d.xscale * d.yscale);
  return t.opaque && d.tint.a == 255 && d.alpha >= 1 && shader == kNone && area >= kOpaqueDrawArea;
}

void GlRenderer::fillRect(float x0, float y0, float x1, float y1, Color color, float alpha) {
  Command c;
  c.kind = Command::Kind::kRect;
  c.f = {x0, y0, x1, y1, alpha, 0};
  c.color = color;
  if (recording_) return record(c);
  doRect(x0, y0, x1, y1, color, alpha);
}

void GlRenderer::doRect(float x0, float y0, float x1, float y1, Color color, float alpha) {
  if (!target_.valid) return;
  float u = 0, v = 0;
  bindForFill(u, v);
  quad({x0, y0, x1, y0, x0, y1, x1, y1}, {u, v, u, v}, color, alpha);
}

void GlRenderer::drawLine(float x0, float y0, float x1, float y1, float width, Color color,
                          float alpha) {
  Command c;
  c.kind = Command::Kind::kLine;
  c.f = {x0, y0, x1, y1, width, alpha};
  c.color = color;
  if (recording_) return record(c);
  doLine(x0, y0, x1, y1, width, color, alpha);
}

void GlRenderer::doLine(float x0, float y0, float x1, float y1, float width, Color color,
                        float alpha) {
  std::array<float, 8> xy{};
  if (!target_.valid || !lineCorners({x0, y0, x1, y1, width, 0}, xy)) return;
  float u = 0, v = 0;
  bindForFill(u, v);
  quad(xy, {u, v, u, v}, color, alpha);
}

void GlRenderer::drawStrip(std::span<const StripVertex> vertices) {
  if (recording_) {
    Command c;
    c.kind = Command::Kind::kStrip;
    // The vertices are copied behind those of earlier strips, as the caller's span need not last
    // until the replay; the command keeps where they start and how many there are.
    c.i = static_cast<int32_t>(frame_.strips.size());
    c.n = static_cast<int32_t>(vertices.size());
    frame_.strips.insert(frame_.strips.end(), vertices.begin(), vertices.end());
    return record(c);
  }
  doStrip(vertices);
}

void GlRenderer::doStrip(std::span<const StripVertex> vertices) {
  if (!target_.valid || vertices.size() < 3) return;
  float u = 0, v = 0;
  bindForFill(u, v);
  auto put = [&](const StripVertex& s) {
    push({s.x, s.y, u, v, s.color.r, s.color.g, s.color.b, opacity(s.color.a, s.alpha)});
  };
  // Unrolls the strip into separate triangles so it can join the batch: 5 vertices become 3
  // triangles, or 9 batched vertices. Their winding alternates, which does no harm with face
  // culling off. A flush can fall only between triangles.
  for (size_t i = 0; i + 2 < vertices.size(); ++i) {
    if (batch_.size() + 3 > kMaxVertices) flush();
    put(vertices[i]);
    put(vertices[i + 1]);
    put(vertices[i + 2]);
  }
}

void GlRenderer::presentFrameCanvas() {
  if (recording_) {
    Command c;
    // A kind of its own, apart from drawFrameCanvas, so that drawableDirect can recognise the
    // plain copy.
    c.kind = Command::Kind::kPresent;
    return record(c);
  }
  doFrameCanvas(view_.port_x, view_.port_y, 1);
}

void GlRenderer::drawFrameCanvas(float x, float y, float alpha) {
  Command c;
  c.kind = Command::Kind::kFrameCanvas;
  c.f = {x, y, alpha, 0, 0, 0};
  if (recording_) return record(c);
  doFrameCanvas(x, y, alpha);
}

void GlRenderer::doFrameCanvas(float x, float y, float alpha) {
  if (!frame_canvas_.tex) return;
  const Target back = target_;
  const ImageId back_canvas = target_canvas_;
  const bool in_window = target_.valid && target_.page == -1 && target_.fbo == 0;
  // The canvas is drawn only into the window. Switching there also flushes, so draws still waiting
  // for the canvas are in it before it is sampled.
  if (!in_window) use(windowTarget());
  bindPage(kFrameCanvasPage, blending_);
  const float x1 = x + static_cast<float>(frame_canvas_.w);
  const float y1 = y + static_cast<float>(frame_canvas_.h);
  quad({x, y, x1, y, x, y1, x1, y1}, {0, 0, 1, 1}, kWhite, alpha);
  if (in_window) return;
  // Flushes the quad while the window is still bound, then restores the caller's target. The
  // canvas id is put back separately, as it is not part of the target.
  use(back);
  target_canvas_ = back_canvas;
}

void GlRenderer::drawSlide(const ImageDraw& from, float x, float y) {
  Command c;
  c.kind = Command::Kind::kSlide;
  c.draw = from;
  c.f = {x, y, 0, 0, 0, 0};
  if (recording_) return record(c);
  doSlide(from, x, y);
}

void GlRenderer::setSpan(float lo, float hi) {
  if (span_[0] == lo && span_[1] == hi) return;
  flush();
  span_ = {lo, hi};
}

bool GlRenderer::planSlide(const FrameRecord& record) {
  slide_page_ = -1;
  if (!options_.transitions_in_one_texture || !store_) return false;
  const Command* slide = nullptr;
  ShaderId shader = kNone, slide_shader = kNone;
  for (const Command& c : record.commands) {
    if (c.kind == Command::Kind::kShader) shader = c.i;
    if (c.kind == Command::Kind::kPresent || c.kind == Command::Kind::kFrameCanvas) return false;
    if (c.kind != Command::Kind::kSlide) continue;
    if (slide) return false;
    slide = &c;
    slide_shader = shader;
  }
  // Only the blur keeps its taps on its own side of the seam.
  if (!slide || slide_shader != kBlurShader) return false;
  const ImageDraw& d = slide->draw;
  const ImageTexture* t = bank_.lookup(d.image);
  if (!t || t->page < 0 || d.angle != 0 || d.tint != kWhite || !(d.alpha >= 1)) return false;
  const Page& p = bank_.page(t->page);
  const int pw = std::min(pixels(record.view.port_w), bank_.maxSize());
  const int ph = std::min(pixels(record.view.port_h), bank_.maxSize());
  if (p.atlas || !p.fbo || p.w != pw || p.h != ph || t->w != pw || t->h != ph) return false;
  std::array<float, 8> xy{};
  if (!imageCorners(d, xy)) return false;
  // Pixel for pixel, level with the canvas and just left of it.
  constexpr float kNear = 0.01f;
  const float left = xy[0], top = xy[1], right = xy[2], bottom = xy[5];
  const float x = slide->f[0], y = slide->f[1];
  if (std::abs(right - left - static_cast<float>(pw)) > kNear ||
      std::abs(bottom - top - static_cast<float>(ph)) > kNear || std::abs(right - x) > kNear ||
      std::abs(top - y) > kNear)
    return false;
  // The snapshot's columns left of the port are the canvas's on it.
  const float gone = record.view.port_x - left;
  if (gone < -kNear || gone > static_cast<float>(pw) + kNear) return false;
  slide_seam_ = std::clamp(static_cast<int>(std::ceil(gone - kNear)), 0, pw);
  slide_page_ = t->page;
  return true;
}

// The snapshot's part right of the seam where it was, the frame's part
// left of it where the frame canvas goes, each clipped to the port and its
// blur to its own side.
void GlRenderer::doSlide(const ImageDraw& from, float x, float y) {
  if (slide_page_ < 0) {
    doImage(from);
    doFrameCanvas(x, y, 1);
    return;
  }
  const Target back = target_;
  Target port = windowTarget();
  const int px = static_cast<int>(std::lround(view_.port_x));
  const int pw = bank_.page(slide_page_).w, ph = bank_.page(slide_page_).h;
  const int py = window_h_ - static_cast<int>(std::lround(view_.port_y)) - ph;
  port.clip = {px, py, px + pw, py + ph};
  use(port);
  const auto w = static_cast<float>(pw), seam = static_cast<float>(slide_seam_);
  if (slide_seam_ < pw) {
    setSpan((seam + 0.5f) / w, 1);
    doImage(from);
  }
  if (slide_seam_ > 0) {
    setSpan(0, (seam - 0.5f) / w);
    bindPage(slide_page_, blending_);
    const float x1 = x + w, y1 = y + static_cast<float>(ph);
    quad({x, y, x1, y, x, y1, x1, y1}, {0, 0, 1, 1}, kWhite, 1);
  }
  setSpan(0, 1);
  use(back);
}

void GlRenderer::drawFade(const ImageDraw& from, float x, float y, float alpha) {
  Command c;
  c.kind = Command::Kind::kFade;
  c.draw = from;
  c.f = {x, y, alpha, 0, 0, 0};
  if (recording_) return record(c);
  doFade(from, x, y, alpha);
}

// The new over the old at alpha is the old over the new at 1 - alpha,
// weighed by that constant rather than the old's own alpha (drawn with
// blending off, it replaced the window's), where the new is opaque: so the
// frame must start with an opaque clear and draw only blended, without a
// shader, before the fade, nothing into the window before it and nothing
// into the canvas after it.
bool GlRenderer::planFade(const FrameRecord& record) {
  fading_ = false;
  if (!options_.transitions_in_one_texture || !store_) return false;
  const Command* fade = nullptr;
  bool opaque = false, drawn = false;
  RecordState st;
  for (const Command& c : record.commands) {
    if (st.take(c)) continue;
    switch (c.kind) {
      case Command::Kind::kParam:
        break;
      case Command::Kind::kPresent:
      case Command::Kind::kFrameCanvas:
      case Command::Kind::kSlide:
        return false;
      case Command::Kind::kFade:
        if (fade || !opaque) return false;
        fade = &c;
        break;
      case Command::Kind::kClear:
        if (st.to_canvas && !drawn) opaque = c.color.a == 255;
        [[fallthrough]];
      default:  // a draw
        // Into the window before the fade, it would lie over the frame;
        // drawn with blending off, the snapshot covered it.
        if (st.to_canvas ? fade || !st.blend || st.shader != kNone : !fade) return false;
        drawn = drawn || st.to_canvas;
        break;
    }
  }
  if (!fade) return false;
  const ImageTexture* t = bank_.lookup(fade->draw.image);
  if (!t || t->page < 0 || bank_.page(t->page).atlas) return false;
  fading_ = true;
  return true;
}

void GlRenderer::doFade(const ImageDraw& from, float x, float y, float alpha) {
  if (!fading_) {
    blending_ = false;
    doImage(from);
    blending_ = true;
    doFrameCanvas(x, y, alpha);
    return;
  }
  blending_ = true;
  // The frame is in the port already: the snapshot over it at what the
  // frame's opacity leaves, the same share of each.
  const float left = 1 - static_cast<float>(opacity(255, alpha)) / 255;
  std::array<float, 8> xy{};
  const ImageTexture* t = imageCorners(from, xy);
  if (!t || left <= 0) return;
  const Target back = target_;
  use(windowTarget());
  bindPage(t->page, true);
  quad(xy, uv(t->frames[0], bank_.page(t->page)), from.tint, from.alpha);
  glBlendColor(0, 0, 0, left);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  flush();
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  use(back);
}

// --- read-back ---

bool GlRenderer::readFramebuffer(GLuint fbo, int w, int h, bool flip, PixelBuffer& out) {
  if (w <= 0 || h <= 0) return false;
  // Must come before the binding below, or the batch would be drawn into the framebuffer being
  // read.
  flush();
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  // GL hands over the bottom row first, so the window's picture is turned over by swapping rows
  // from both ends; with 5 rows the middle one stays. Canvases hold their top row first and need
  // no flip.
  if (flip) {
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
      uint8_t* a = out.rgba.data() + row * static_cast<size_t>(y);
      uint8_t* b = out.rgba.data() + row * static_cast<size_t>(h - 1 - y);
      std::memcpy(tmp.data(), a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, tmp.data(), row);
    }
  }
  return true;
}

bool GlRenderer::readPixels(DrawTarget target, PixelBuffer& out) {
  drawRecorded();
  // The window keeps the picture of a frame not drawn again, its back
  // buffer need not: drawn again to be read (and then shown). The frame
  // canvas holds no picture of a frame drawn straight to the window.
  if (!in_frame_ && last_drawn_ &&
      (last_.unchanged || (target == DrawTarget::kFrameCanvas && last_direct_))) {
    // Asking for the canvas replays through it even when the frame went straight to the window.
    // The flags are then updated so that a second read does not draw again.
    replay(last_frame_, target == DrawTarget::kWindow && last_direct_);
    last_.unchanged = false;
    last_direct_ = last_direct_ && target == DrawTarget::kWindow;
  }
  if (target == DrawTarget::kWindow) return readFramebuffer(0, window_w_, window_h_, true, out);
  if (!frame_canvas_.fbo) return false;
  return readFramebuffer(frame_canvas_.fbo, frame_canvas_.w, frame_canvas_.h, false, out);
}

bool GlRenderer::readCanvasPixels(ImageId canvas, PixelBuffer& out) {
  drawRecorded();
  const ImageTexture* t = bank_.lookup(canvas);
  if (!t) return false;
  const Page& p = bank_.page(t->page);
  // An atlas page holds other images as well, so reading it whole would not give this one's
  // picture.
  if (p.atlas) return false;
  if (p.fbo) return readFramebuffer(p.fbo, p.w, p.h, false, out);
  // A snapshot: read it through a framebuffer of its own for the moment.
  flush();
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.tex, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                  readFramebuffer(fbo, p.w, p.h, false, out);
  // Needed for the case where the completeness check failed, since readFramebuffer, which restores
  // the binding itself, was then not called.
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  glDeleteFramebuffers(1, &fbo);
  return ok;
}

}  // namespace tt::gl
