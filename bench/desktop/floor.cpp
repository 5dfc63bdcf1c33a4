// The floor a windowed game cannot go below: SDL started with video and
// audio, an OpenGL ES 2 window of the game's default size, then clear and
// swap. With no argument one frame and exit (start-up and memory); with
// a number, that many frames paced at 30 a second (the CPU of a
// clear-and-swap loop). Depends on SDL and GL ES 2 only.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 575, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 2;
  }
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  constexpr Uint32 kFrameMs = 1000 / 30;
  Uint32 due = SDL_GetTicks();
  for (long f = 0; f < frames; ++f) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (f == 0) glFinish();  // the first picture is really there
    due += kFrameMs;
    const Uint32 now = SDL_GetTicks();
    if (f + 1 < frames && due > now) SDL_Delay(due - now);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
