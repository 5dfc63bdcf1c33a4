// The kept picture: a frame drawn only where it differs from the last.
#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace tt::gl {

namespace {

// Pixels either side of a draw's corners: a pixel is covered when its
// centre is inside, so one more on each side holds every pixel it touches.
constexpr int kBoxMargin = 1;

int pixels(float v) {
  return std::max(1, static_cast<int>(std::lround(v)));
}

}  // namespace

const ImageTexture* GlRenderer::imageCorners(const ImageDraw& d, std::array<float, 8>& xy) {
  const ImageTexture* t = bank_.lookup(d.image);
  if (!t || t->frames.empty()) return nullptr;
  const ImageDesc* desc = store_ ? store_->get(d.image) : nullptr;
  if (!desc) return nullptr;
  const float x0 = -desc->origin_x * d.xscale, y0 = -desc->origin_y * d.yscale;
  const float x1 = x0 + static_cast<float>(t->w) * d.xscale;
  const float y1 = y0 + static_cast<float>(t->h) * d.yscale;
  xy = {x0, y0, x1, y0, x0, y1, x1, y1};
  if (d.angle != 0) {
    // Counter-clockwise on screen, where y grows downwards.
    const float rad = d.angle * std::numbers::pi_v<float> / 180;
    const float c = std::cos(rad), s = std::sin(rad);
    for (size_t i = 0; i < 8; i += 2) {
      const float px = xy[i], py = xy[i + 1];
      xy[i] = px * c + py * s;
      xy[i + 1] = -px * s + py * c;
    }
  }
  for (size_t i = 0; i < 8; i += 2) {
    xy[i] += d.x;
    xy[i + 1] += d.y;
  }
  return t;
}

// f: x0, y0, x1, y1, width.
bool GlRenderer::lineCorners(const std::array<float, 6>& f, std::array<float, 8>& xy) {
  const float dx = f[2] - f[0], dy = f[3] - f[1], width = f[4];
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0) || !(width > 0)) return false;
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  xy = {f[0] + nx, f[1] + ny, f[2] + nx, f[3] + ny, f[0] - nx, f[1] - ny, f[2] - nx, f[3] - ny};
  return true;
}

PixelBox GlRenderer::box(const Command& c, const FrameRecord& record, bool to_window) {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  const auto take = [&](float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  std::array<float, 8> xy{};
  switch (c.kind) {
    case Command::Kind::kImage:
      if (!imageCorners(c.draw, xy)) return {};
      break;
    case Command::Kind::kRect:
      xy = {c.f[0], c.f[1], c.f[2], c.f[1], c.f[0], c.f[3], c.f[2], c.f[3]};
      break;
    case Command::Kind::kLine:
      if (!lineCorners(c.f, xy)) return {};
      break;
    case Command::Kind::kStrip:
      for (int i = 0; i < c.n; ++i) {
        const StripVertex& v = record.strips[static_cast<size_t>(c.i + i)];
        take(v.x, v.y);
      }
      break;
    default:
      return {};
  }
  if (c.kind != Command::Kind::kStrip)
    for (size_t i = 0; i < 8; i += 2) take(xy[i], xy[i + 1]);
  if (!(x0 <= x1 && y0 <= y1)) return {};  // NaN corners draw nothing
  PixelBox port{0, 0, record.window_w, record.window_h};
  if (!to_window) {
    const PortMap m = portMap(record);
    x0 = m.px(x0);
    x1 = m.px(x1);
    y0 = m.py(y0);
    y1 = m.py(y1);
    port = m.port;
  }
  // Far-off corners are clamped before they become integers.
  const auto to_int = [](float f) { return static_cast<int>(std::clamp(f, -1e8f, 1e8f)); };
  const PixelBox b{to_int(std::floor(x0)) - kBoxMargin, to_int(std::floor(y0)) - kBoxMargin,
                   to_int(std::ceil(x1)) + kBoxMargin, to_int(std::ceil(y1)) + kBoxMargin};
  return b.clipped(port);
}

GlRenderer::PortMap GlRenderer::portMap(const FrameRecord& record) {
  const ViewPort& v = record.view;
  const int pw = std::min(pixels(v.port_w), bank_.maxSize());
  const int ph = std::min(pixels(v.port_h), bank_.maxSize());
  PortMap m;
  m.sx = static_cast<float>(pw) / (v.w > 0 ? v.w : 1);
  m.sy = static_cast<float>(ph) / (v.h > 0 ? v.h : 1);
  m.x = static_cast<float>(std::lround(v.port_x));
  m.y = static_cast<float>(std::lround(v.port_y));
  m.view_x = v.x;
  m.view_y = v.y;
  const auto x = static_cast<int>(m.x), y = static_cast<int>(m.y);
  m.port = {x, y, x + pw, y + ph};
  return m;
}

// Only the port's own draws (before the present, on the frame canvas's
// target) are looked at, the ones that replace what is under them whatever
// it is: a clear, or an image drawn with blending off, unturned, with every
// pixel centre of the box inside it.
size_t GlRenderer::coverIn(const FrameRecord& record, const PixelBox& clip) {
  const PortMap m = portMap(record);
  size_t cover = kNoCover;
  if (clip.clipped(m.port) != clip) return cover;
  RecordState st;
  for (size_t i = 0; i < record.commands.size(); ++i) {
    const Command& c = record.commands[i];
    if (st.take(c)) continue;
    switch (c.kind) {
      case Command::Kind::kPresent:
      case Command::Kind::kFrameCanvas:
      case Command::Kind::kSlide:
      case Command::Kind::kFade:
        return cover;
      case Command::Kind::kClear:
        if (st.to_canvas) cover = i;
        break;
      case Command::Kind::kImage: {
        std::array<float, 8> xy{};
        const ImageTexture* t = c.draw.angle == 0 ? imageCorners(c.draw, xy) : nullptr;
        if (!st.to_canvas || !t || st.shader != kNone ||
            (st.blend && !drawnOpaque(*t, c.draw, st.shader)))
          break;
        // Top-left and bottom-right corners, either way round (a mirrored draw).
        const float x0 = m.px(std::min(xy[0], xy[6])), x1 = m.px(std::max(xy[0], xy[6]));
        const float y0 = m.py(std::min(xy[1], xy[7])), y1 = m.py(std::max(xy[1], xy[7]));
        if (x0 <= static_cast<float>(clip.x0) && x1 >= static_cast<float>(clip.x1) &&
            y0 <= static_cast<float>(clip.y0) && y1 >= static_cast<float>(clip.y1))
          cover = i;
        break;
      }
      default:
        break;
    }
  }
  return cover;
}

void GlRenderer::measure(FrameRecord& record) {
  record.boxes.resize(record.commands.size());
  bool to_window = false;  // a frame starts on the frame canvas
  for (size_t i = 0; i < record.commands.size(); ++i) {
    const Command& c = record.commands[i];
    if (c.kind == Command::Kind::kTarget)
      to_window = c.i == static_cast<int32_t>(DrawTarget::kWindow);
    record.boxes[i] = box(c, record, to_window);
  }
}

bool GlRenderer::same(const FrameRecord& a, size_t i, const FrameRecord& b, size_t j) {
  const Command &p = a.commands[i], &q = b.commands[j];
  if (p.kind == Command::Kind::kImage && q.kind == Command::Kind::kImage &&
      p.draw.frame != q.draw.frame) {
    // Another frame number of a run of frames with the same pixels.
    Command stepped = p;
    stepped.draw.frame = q.draw.frame;
    if (!(stepped == q)) return false;
    const ImageTexture* t = bank_.lookup(q.draw.image);
    return t && frameLook(*t, p.draw.frame) == frameLook(*t, q.draw.frame);
  }
  if (p.kind != Command::Kind::kStrip || q.kind != Command::Kind::kStrip) return p == q;
  // Strips are told apart by their corners, wherever they sit in the list.
  if (p.n != q.n) return false;
  const auto* u = &a.strips[static_cast<size_t>(p.i)];
  const auto* v = &b.strips[static_cast<size_t>(q.i)];
  for (int k = 0; k < p.n; ++k)
    if (u[k].x != v[k].x || u[k].y != v[k].y || u[k].color != v[k].color ||
        u[k].alpha != v[k].alpha)
      return false;
  return true;
}

void GlRenderer::diffDraws(const FrameRecord& was, size_t a, size_t a_end, const FrameRecord& now,
                           size_t b, size_t b_end, Damage& damage) {
  while (a < a_end && b < b_end && same(was, a, now, b)) ++a, ++b;
  while (a < a_end && b < b_end && same(was, a_end - 1, now, b_end - 1)) --a_end, --b_end;
  if (a_end - a == b_end - b) {
    // The same draws in the same order, some of them changed.
    for (; a < a_end; ++a, ++b)
      if (!same(was, a, now, b)) {
        damage.add(was.boxes[a]);
        damage.add(now.boxes[b]);
      }
    return;
  }
  for (; a < a_end; ++a) damage.add(was.boxes[a]);
  for (; b < b_end; ++b) damage.add(now.boxes[b]);
}

// Run by run of draws between the same changes of state (target,
// blending, shader, a clear, the present); a change of state itself
// reaches every draw after it.
void GlRenderer::diff(const FrameRecord& was, const FrameRecord& now, Damage& damage) {
  const size_t n = was.commands.size(), m = now.commands.size();
  for (size_t a = 0, b = 0;;) {
    size_t a_end = a, b_end = b;
    while (a_end < n && was.commands[a_end].isDraw()) ++a_end;
    while (b_end < m && now.commands[b_end].isDraw()) ++b_end;
    diffDraws(was, a, a_end, now, b, b_end, damage);
    if (a_end == n || b_end == m) {
      if (a_end != n || b_end != m) damage.all();
      return;
    }
    if (!same(was, a_end, now, b_end)) return damage.all();
    a = a_end + 1;
    b = b_end + 1;
  }
}

Damage GlRenderer::damageSinceLast(bool last_shown) {
  measure(frame_);
  Damage damage(frame_.window_w, frame_.window_h);
  if (last_shown && frame_.sameWindow(last_frame_))
    diff(last_frame_, frame_, damage);
  else
    damage.all();
  return damage;
}

void GlRenderer::replayBoxes(const Damage& damage) {
  RenderStats sum{};
  int64_t drawn = 0;
  for (const PixelBox& b : damage.boxes()) {
    drawn += b.area();
    replay(frame_, true, &b);
    sum.draw_calls += current_.draw_calls;
    sum.texture_switches += current_.texture_switches;
  }
  current_ = sum;
  drawn_share_ =
      static_cast<double>(drawn) / static_cast<double>(int64_t{frame_.window_w} * frame_.window_h);
}

void GlRenderer::drawDamaged() {
  presentWhole();  // a swap shows the whole window
  // Images packed at their first draw may grow a page (see beginFrame).
  if (bank_.packPending()) kept_valid_ = false;
  const int w = frame_.window_w, h = frame_.window_h;
  const bool have = kept_.tex && kept_.w == w && kept_.h == h;
  const Damage damage = damageSinceLast(have && kept_valid_);
  if (damage.boxes().empty()) return keepShown();
  kept_idle_ = 0;
  if (damage.whole()) {
    replay(frame_, true);
    // A frame that changes once after a still picture (the first one too)
    // needs no copy; the copy is made when the next frame changes as well.
    kept_valid_ = false;
    if (!have && !std::exchange(kept_wanted_, true)) return;
    kept_wanted_ = false;
    if (!have && !makeKept(w, h)) return;
    saveKept({0, 0, w, h});
    kept_valid_ = true;
    return;
  }
  // The last picture back into the window, then each box drawn again over
  // it, clipped to the box, and kept.
  restoreKept();
  replayBoxes(damage);
  // One copy of the boxes' bounds: between the boxes the window holds the
  // restored picture already, and each copy is a pass of its own (under a
  // software rasteriser four small copies cost three times their bounds').
  PixelBox bounds;
  for (const PixelBox& b : damage.boxes()) bounds = bounds.united(b);
  saveKept(bounds);
  ++current_.draw_calls;  // the picture restored
}

void GlRenderer::presentWhole() {
  present_boxes_[0] = {0, 0, frame_.window_w, frame_.window_h};
  presents_ = 1;
  window_valid_ = window_keeps_;
}

void GlRenderer::drawDamagedInPlace() {
  // Images packed at their first draw may grow a page (see beginFrame).
  if (bank_.packPending()) window_valid_ = false;
  const Damage damage = damageSinceLast(window_valid_);
  if (damage.whole()) {
    replay(frame_, true);
    presentWhole();
    return;
  }
  if (damage.boxes().empty()) return keepShown();
  replayBoxes(damage);
  const std::span<const PixelBox> boxes = damage.boxes();
  presents_ = static_cast<size_t>(std::copy(boxes.begin(), boxes.end(), present_boxes_.begin()) -
                                  present_boxes_.begin());
}

bool GlRenderer::makeKept(int w, int h) {
  destroyPage(kept_);
  if (w > bank_.maxSize() || h > bank_.maxSize()) return false;
    // An ES 3 context copies between framebuffers without drawing. The
    // browser's WebGL 1 has no blits: its copy is drawn.
#ifdef __EMSCRIPTEN__
  blit_ = false;
#else
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  blit_ = options_.blit_kept && version && std::strncmp(version, "OpenGL ES ", 10) == 0 &&
          version[10] >= '3';
#endif
  if (blit_) {
    kept_ = bank_.makeRenderPage(w, h);
    if (!kept_.fbo) destroyPage(kept_);
  } else {
    // As many channels as the window has: a copy takes no more.
    GLint alpha = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    const GLenum format = alpha > 0 ? GL_RGBA : GL_RGB;
    glGenTextures(1, &kept_.tex);
    glBindTexture(GL_TEXTURE_2D, kept_.tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  if (!kept_.tex || glGetError() != GL_NO_ERROR) {
    destroyPage(kept_);
    return false;
  }
  // Copied pixel for pixel.
  glBindTexture(GL_TEXTURE_2D, kept_.tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  kept_.w = w;
  kept_.h = h;
  return true;
}

void GlRenderer::blitKept(GLuint from, GLuint to, const PixelBox& up) {
#ifndef __EMSCRIPTEN__
  glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(up.x0, up.y0, up.x1, up.y1, up.x0, up.y0, up.x1, up.y1, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
#else
  (void)from, (void)to, (void)up;
#endif
  const Target back = target_;
  use(back);  // its framebuffer and scissor again
}

void GlRenderer::saveKept(const PixelBox& b) {
  flush();
  const PixelBox up{b.x0, window_h_ - b.y1, b.x1, window_h_ - b.y0};  // GL's rows run bottom-up
  if (blit_) return blitKept(0, kept_.fbo, up);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, kept_.tex);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, up.x0, up.y0, up.x0, up.y0, up.x1 - up.x0, up.y1 - up.y0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
}

void GlRenderer::restoreKept() {
  flush();
  if (blit_) return blitKept(kept_.fbo, 0, {0, 0, window_w_, window_h_});
  use(windowTarget());
  doShader(kNone);
  bindPage(kKeptPage, false);
  const auto w = static_cast<float>(window_w_), h = static_cast<float>(window_h_);
  quad({0, 0, w, 0, 0, h, w, h}, {0, 1, 1, 0}, kWhite, 1);  // its rows bottom-up, as copied
  flush();
}

}  // namespace tt::gl
