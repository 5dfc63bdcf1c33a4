// The game window and its OpenGL ES 2 context.
//
// Sizes are the drawable's real pixels (high-DPI aware); the window's own
// units (points on some systems) matter only for mouse positions.
#pragma once

#include "engine/render.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Window;

namespace tt::sdl {

// Window pixels, rows top-down: [x0, x1) x [y0, y1).
struct WindowBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct WindowOptions {
  int width = 1024;  // drawable pixels
  int height = 575;
  bool hidden = false;       // tests: nothing pops up on a developer's screen
  bool copy_present = true;  // see Window::keepsPicture; false: always swapped
};

class Window {
 public:
  // Starts SDL's video and opens the window; nullptr, with the reason in
  // `error`, when there is no display or no GL ES 2 context.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void drawableSize(int& w, int& h) const;
  void pointSize(int& w, int& h) const;  // the window's own units
  void toggleFullscreen();               // desktop full screen and back
  // The frame shown: where the window keeps its picture (keepsPicture),
  // only `boxes` are copied out and the back buffer stays as it is;
  // otherwise, or with no boxes, the buffers are swapped.
  void present(std::span<const WindowBox> boxes = {});
  // Shown by copying out of the back buffer, which then keeps the picture
  // for the next frame to draw over (GLX's GLX_MESA_copy_sub_buffer);
  // false: by swapping, after which the back buffer is undefined.
  bool keepsPicture() const { return copy_sub_buffer_ != nullptr; }
  // Waits until the GL commands given so far are done: the picture is
  // really there, not only queued (start-up timing).
  void finish();
  // The default framebuffer's back buffer (the frame just drawn, before
  // present); false when the window has no pixels.
  bool readPixels(PixelBuffer& out) const;

  SDL_Window* sdl() const { return window_; }

 private:
  Window() = default;
  void findCopyPresent();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  // GLX's, looked up through SDL (nothing links GLX); null without it.
  void* (*current_display_)() = nullptr;
  unsigned long (*current_drawable_)() = nullptr;
  void (*copy_sub_buffer_)(void*, unsigned long, int, int, int, int) = nullptr;
};

}  // namespace tt::sdl
