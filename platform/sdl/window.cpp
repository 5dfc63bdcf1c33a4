#include "platform/sdl/window.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace tt::sdl {
namespace {

constexpr uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Before SDL starts: one tap is one pointer event, and Android's back key
// reaches the game instead of closing it.
void setHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}

void requestGles2() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// SDL falls back to drivers that show nothing when there is no display;
// they count only when asked for by name.
bool showsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && name == asked;
}

// A present that copies a few boxes beats a swap of the whole window, and
// the picture stays in the back buffer for the next frame: GLX has it as
// an extension. Only for a GLX context on X11 (SDL may give EGL there). It
// does not wait for the screen's refresh, so a desktop without a
// compositor may tear where a swap would not: a developer's window.
template <typename Fn>
Fn glxProc(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

}  // namespace

void Window::findCopyPresent() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  using Display = void* (*)();
  using Extensions = const char* (*)(void*, int);
  const auto display = glxProc<Display>("glXGetCurrentDisplay");
  const auto context = glxProc<Display>("glXGetCurrentContext");
  const auto extensions = glxProc<Extensions>("glXQueryExtensionsString");
  const auto drawable = glxProc<unsigned long (*)()>("glXGetCurrentDrawable");
  using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
  const auto copy = glxProc<CopySubBuffer>("glXCopySubBufferMESA");
  if (!display || !context || !extensions || !drawable || !copy || !context()) return;
  void* dpy = display();
  const char* list = dpy ? extensions(dpy, 0) : nullptr;
  if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer") || drawable() == 0) return;
  current_display_ = display;
  current_drawable_ = drawable;
  copy_sub_buffer_ = copy;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  setHints();
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  if (!showsWindows()) {
    error = "no display";
    return nullptr;
  }
  requestGles2();
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  w->window_ = SDL_CreateWindow("Tinytunes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
    return nullptr;
  }
  // In the browser the page sizes the canvas (CSS, the whole page), SDL's
  // driver follows it and its device pixel ratio, and the browser paces the
  // frames.
#ifndef __EMSCRIPTEN__
  // On a high-DPI screen the window is made in points: shrink it so the
  // drawable gets the pixels asked for.
  int dw = 0, dh = 0;
  w->drawableSize(dw, dh);
  if (dw > 0 && dh > 0 && (dw != options.width || dh != options.height)) {
    const double scale = static_cast<double>(dw) / options.width;
    if (scale > 1.01)
      SDL_SetWindowSize(w->window_, std::max(1, static_cast<int>(options.width / scale + 0.5)),
                        std::max(1, static_cast<int>(options.height / scale + 0.5)));
  }
  // Paced by our own clock; vsync only avoids tearing.
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  if (options.copy_present) w->findCopyPresent();
#endif
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

void Window::drawableSize(int& w, int& h) const {
  SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::pointSize(int& w, int& h) const {
  SDL_GetWindowSize(window_, &w, &h);
}

void Window::toggleFullscreen() {
  const bool on = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
}

void Window::present(std::span<const WindowBox> boxes) {
  if (!copy_sub_buffer_ || boxes.empty()) return SDL_GL_SwapWindow(window_);
  int w = 0, h = 0;
  drawableSize(w, h);
  void* dpy = current_display_();
  const unsigned long drawable = current_drawable_();
  for (const WindowBox& b : boxes)  // GL's rows run bottom-up
    copy_sub_buffer_(dpy, drawable, b.x0, h - b.y1, b.x1 - b.x0, b.y1 - b.y0);
}

void Window::finish() {
  glFinish();
}

bool Window::readPixels(PixelBuffer& out) const {
  int w = 0, h = 0;
  drawableSize(w, h);
  if (w <= 0 || h <= 0) return false;
  const size_t row = static_cast<size_t>(w) * 4;
  out.width = w;
  out.height = h;
  out.rgba.resize(row * static_cast<size_t>(h));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL's rows run bottom-up.
  std::vector<uint8_t> swap(row);
  for (size_t top = 0, bottom = static_cast<size_t>(h) - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), &out.rgba[top * row], row);
    std::memcpy(&out.rgba[top * row], &out.rgba[bottom * row], row);
    std::memcpy(&out.rgba[bottom * row], swap.data(), row);
  }
  return true;
}

}  // namespace tt::sdl
