// The game window and its OpenGL ES 2 context.
//
// Sizes are the drawable's real pixels (high-DPI aware); the window's own
// units (points on some systems) matter only for mouse positions.
#pragma once

#include "engine/render.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace tt::sdl {

struct WindowOptions {
  int width = 1024;  // drawable pixels
  int height = 575;
  bool hidden = false;  // tests: nothing pops up on a developer's screen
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
  void present();
  // Waits until the GL commands given so far are done: the picture is
  // really there, not only queued (start-up timing).
  void finish();
  // The default framebuffer's back buffer (the frame just drawn, before
  // present); false when the window has no pixels.
  bool readPixels(PixelBuffer& out) const;

  SDL_Window* sdl() const { return window_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
};

}  // namespace tt::sdl
