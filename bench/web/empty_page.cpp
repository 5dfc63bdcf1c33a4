// The web build's comparison page: SDL's video and audio, a GLES2 (WebGL)
// context, and a cleared frame every 1/30 s from the browser's main loop;
// nothing else. The game page's start-up time and size are measured against
// it. Logs "tinytunes: first frame <ms>" (performance.now()) once the first
// frame is presented, as the game page does.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {

constexpr int kFramesPerSecond = 30;

SDL_Window* window = nullptr;
bool first_frame = true;

void frame() {
  glClearColor(0.98f, 0.85f, 0.35f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  if (first_frame) {
    first_frame = false;
    std::printf("tinytunes: first frame %.1f\n", emscripten_get_now());
  }
}

int fail(const char* what) {
  std::printf("tinytunes: error %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return fail("SDL_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // The page's size in device pixels, as the game sizes its canvas.
  double css_width = 0;
  double css_height = 0;
  emscripten_get_element_css_size("#canvas", &css_width, &css_height);
  const double ratio = emscripten_get_device_pixel_ratio();
  window = SDL_CreateWindow("empty page", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                            static_cast<int>(css_width * ratio),
                            static_cast<int>(css_height * ratio), SDL_WINDOW_OPENGL);
  if (window == nullptr) return fail("SDL_CreateWindow");
  emscripten_set_element_css_size("#canvas", css_width, css_height);
  if (SDL_GL_CreateContext(window) == nullptr) return fail("SDL_GL_CreateContext");
  emscripten_set_main_loop(frame, kFramesPerSecond, 0);
  return 0;
}
