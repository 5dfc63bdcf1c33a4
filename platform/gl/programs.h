// The GLSL ES 1.00 programs: plain drawing, compiled at start, and the
// shaders of kShaders, each compiled at its first use (most screens use
// none, and compiling is most of a start's GL time); each once on the
// current context, uniform locations looked up once.
#pragma once

#include "engine/render.h"
#include "platform/gl/gl.h"

#include <array>
#include <string>

namespace tt::gl {

// Vertex attribute slots, bound before linking.
inline constexpr GLuint kAttrPos = 0, kAttrUv = 1, kAttrColor = 2;

struct Program {
  GLuint id = 0;
  GLint proj = -1;   // vec4: ndc = pos * proj.xy + proj.zw
  GLint tex = -1;    // sampler, unit 0
  GLint texel = -1;  // one texel width of the bound texture (blur's default step)
  std::array<GLint, 5> params{-1, -1, -1, -1, -1};
};

class Programs {
 public:
  Programs();
  ~Programs();
  Programs(const Programs&) = delete;
  Programs& operator=(const Programs&) = delete;

  // False when plain drawing did not compile; errors() tells why.
  bool ok() const { return plain_.id != 0; }
  const std::string& errors() const { return errors_; }
  // kNone: plain drawing; a shader that failed to build falls back to it.
  // Builds the shader the first time it is asked for.
  const Program& get(ShaderId shader);
  // Shaders built so far, plain drawing included.
  int built() const;

 private:
  Program build(const char* fragment, const std::array<std::string_view, 5>& params);

  Program plain_;
  std::array<Program, kShaders.size()> shaders_{};
  std::array<bool, kShaders.size()> tried_{};  // built, or failed to
  std::string errors_;
};

}  // namespace tt::gl
