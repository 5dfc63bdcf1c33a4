// The GLSL ES 1.00 programs, each compiled at its first use: plain drawing
// at the first draw (a start whose first frame draws nothing compiles
// nothing, and compiling is most of a start's GL time and memory), the
// shaders of kShaders when asked for (most screens use none); each once on
// the current context, uniform locations looked up once.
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
  GLint span = -1;   // vec2: the texture columns the blur's taps stay within
  std::array<GLint, 5> params{-1, -1, -1, -1, -1};
};

class Programs {
 public:
  Programs() = default;
  ~Programs();
  Programs(const Programs&) = delete;
  Programs& operator=(const Programs&) = delete;

  // Whether plain drawing compiles (building it if not tried yet); errors()
  // tells why not.
  bool ok();
  // Plain drawing was tried and did not compile.
  bool failed() const { return plain_tried_ && plain_.id == 0; }
  const std::string& errors() const { return errors_; }
  // kNone: plain drawing; a shader that failed to build falls back to it.
  // Builds what is asked for the first time.
  const Program& get(ShaderId shader);
  // Shaders built so far, plain drawing included.
  int built() const;

 private:
  Program build(const char* fragment, const std::array<std::string_view, 5>& params);

  Program plain_;
  bool plain_tried_ = false;
  std::array<Program, kShaders.size()> shaders_{};
  std::array<bool, kShaders.size()> tried_{};  // built, or failed to
  std::string errors_;
};

}  // namespace tt::gl
