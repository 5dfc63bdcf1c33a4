// The floor a windowed game cannot go below: SDL started with video and
// audio, an OpenGL ES 2 window of the game's default size, then clear and
// swap. With no argument one frame and exit (start-up and memory); with
// a number, that many frames paced at 30 a second (the CPU of a
// clear-and-swap loop). "picture" as the last argument also draws one
// textured quad a frame: the least any game's picture takes, which under a
// software GL includes compiling its first shaders. Depends on SDL and
// GL ES 2 only.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

GLuint shader(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// One 256 x 256 texture drawn over half the window, blended.
void drawPicture() {
  static GLuint program = 0;
  if (!program) {
    program = glCreateProgram();
    glAttachShader(program,
                   shader(GL_VERTEX_SHADER,
                          "attribute vec2 p; varying vec2 t;"
                          "void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER,
                                   "precision mediump float; varying vec2 t; uniform sampler2D s;"
                                   "void main() { gl_FragColor = texture2D(s, t); }"));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    const std::vector<unsigned char> pixels(256 * 256 * 4, 160);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  static const float kQuad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glUseProgram(program);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

int main(int argc, char** argv) {
  const bool picture = argc > 1 && std::strcmp(argv[argc - 1], "picture") == 0;
  const int numbers = argc - (picture ? 1 : 0);
  const long frames = numbers > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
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
    if (picture) drawPicture();
    SDL_GL_SwapWindow(window);
    if (f == 0) glFinish();  // the first picture is really there
    due += kFrameMs;
    const Uint32 now = SDL_GetTicks();
    if (f + 1 < frames && due > now) SDL_Delay(due - now);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  // As the game ends (app/run_window.cpp): everything but the sound
  // subsystem is stopped, which the process's end frees without waiting for
  // SDL's device watch. With SDL_Quit the floor's start would carry that wait
  // and every ratio against it would come out too kind.
  SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
  return 0;
}
