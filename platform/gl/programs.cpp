/*
 * Builds GL programs on demand and answers each request with the shader's own program or, failing
 * that, the plain one. A request passes from get() through build() to link(), and plain drawing is
 * tried ahead of any other shader because it is the fallback. A failed build leaves an id of 0 and
 * adds its logs to errors_. The context must be current for each build and still be so when the
 * destructor runs.
 */
#include "platform/gl/programs.h"

#include "platform/gl/shader_sources.h"

#include <vector>

namespace tt::gl {

namespace {

GLuint compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// Appends a shader's or program's log, as "<what>: <log>".
template <class Length, class Log>
void appendLog(const char* what, GLuint object, Length length, Log log, std::string& errors) {
  GLint len = 0;
  length(object, GL_INFO_LOG_LENGTH, &len);
  // GL's length counts the closing zero; with no log, the single zeroed char still makes an empty
  // string.
  std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1));
  log(object, len, nullptr, text.data());
  errors += what;
  errors += ": ";
  errors += text.data();
  errors += '\n';
}

// A shader's log, if it did not compile.
void shaderErrors(GLuint s, std::string& errors) {
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) appendLog("shader", s, glGetShaderiv, glGetShaderInfoLog, errors);
}

// Only the link's status is asked for: a shader that did not compile fails
// the link too, and each status asked waits for the compiler (in a browser,
// a trip to the GPU process). The shaders' logs are read only on failure.
GLuint link(const char* fragment, std::string& errors) {
  const GLuint vs = compile(GL_VERTEX_SHADER, glsl::kVertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Bindings take effect at the next link, so they must come before glLinkProgram.
  glBindAttribLocation(p, kAttrPos, "a_pos");
  glBindAttribLocation(p, kAttrUv, "a_uv");
  glBindAttribLocation(p, kAttrColor, "a_color");
  glLinkProgram(p);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const size_t before = errors.size();
    shaderErrors(vs, errors);
    shaderErrors(fs, errors);
    // Nothing added means both shaders compiled, so the reason is in the program's own log.
    if (errors.size() == before)
      appendLog("program", p, glGetProgramiv, glGetProgramInfoLog, errors);
  }
  // While attached, a shader is only marked here; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (ok == GL_TRUE) return p;
  glDeleteProgram(p);
  return 0;
}

}  // namespace

Programs::~Programs() {
  if (plain_.id) glDeleteProgram(plain_.id);
  for (const Program& p : shaders_)
    if (p.id) glDeleteProgram(p.id);
}

bool Programs::ok() {
  static_cast<void>(get(kNone));
  return plain_.id != 0;
}

const Program& Programs::get(ShaderId shader) {
  if (!plain_tried_) {
    static constexpr std::array<std::string_view, 5> kNoParams{};
    plain_tried_ = true;
    plain_ = build(glsl::kPlain, kNoParams);
  }
  if (shader < 0 || static_cast<size_t>(shader) >= shaders_.size()) return plain_;
  const auto i = static_cast<size_t>(shader);
  if (!tried_[i]) {
    // In the order of kShaders: one index picks both the source and its parameter names.
    static constexpr std::array<const char*, kShaders.size()> kSources{
        glsl::kBlur, glsl::kDesaturate, glsl::kCutout};
    // Set whatever the outcome, so a failed shader is not compiled again at every request.
    tried_[i] = true;
    shaders_[i] = build(kSources[i], kShaders[i].params);
  }
  const Program& p = shaders_[i];
  return p.id ? p : plain_;
}

int Programs::built() const {
  int n = plain_.id ? 1 : 0;
  for (const Program& p : shaders_) n += p.id ? 1 : 0;
  return n;
}

Program Programs::build(const char* fragment, const std::array<std::string_view, 5>& params) {
  Program p;
  p.id = link(fragment, errors_);
  if (!p.id) return p;
  p.proj = glGetUniformLocation(p.id, "u_proj");
  p.tex = glGetUniformLocation(p.id, "u_tex");
  p.texel = glGetUniformLocation(p.id, "u_texel");
  p.span = glGetUniformLocation(p.id, "u_span");
  for (size_t i = 0; i < params.size(); ++i) {
    // An unnamed slot keeps -1, a location glUniform calls ignore.
    if (params[i].empty()) continue;
    const std::string name = "u_" + std::string(params[i]);
    p.params[i] = glGetUniformLocation(p.id, name.c_str());
  }
  // glUniform1i writes to the program in use. None is in use afterwards, so a caller must bind its
  // program after get(), not before.
  glUseProgram(p.id);
  glUniform1i(p.tex, 0);
  glUseProgram(0);
  return p;
}

}  // namespace tt::gl
