#include "platform/gl/hidden_context.h"

#include <SDL.h>

namespace tt::gl {

HiddenContext* HiddenContext::get() {
  // Kept for the life of the process: closing the display at exit unloads
  // the GL driver, whose still-held allocations then read as leaks.
  static HiddenContext* const made = []() -> HiddenContext* {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<HiddenContext> c(new HiddenContext);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    c->window_ =
        SDL_CreateWindow("tinytunes", 0, 0, 128, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!c->window_) return nullptr;
    auto* window = static_cast<SDL_Window*>(c->window_);
    c->context_ = SDL_GL_CreateContext(window);
    if (!c->context_) {
      // No GL ES: whatever desktop GL the driver gives runs the same shaders.
      SDL_GL_ResetAttributes();
      SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
      c->context_ = SDL_GL_CreateContext(window);
    }
    if (!c->context_) return nullptr;
    return c.release();
  }();
  return made;
}

HiddenContext::~HiddenContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

}  // namespace tt::gl
