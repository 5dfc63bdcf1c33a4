// GLSL ES 1.00 sources (also valid GLSL 1.10). Positions stay in the target's units up to the
// vertex shader so the cut-out can be given in those units.
#pragma once

namespace tt::gl::glsl {

inline constexpr const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_pos;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_pos = a_pos;
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

// Precision statements only where the language has them, so a desktop GL
// context takes the same sources.
#define TT_GLSL_FRAGMENT_HEAD           \
  "#ifdef GL_ES\n"                      \
  "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
  "precision highp float;\n"            \
  "#else\n"                             \
  "precision mediump float;\n"          \
  "#endif\n"                            \
  "#endif\n"                            \
  "uniform sampler2D u_tex;\n"          \
  "uniform float u_texel;\n"            \
  "varying vec2 v_uv;\n"                \
  "varying vec4 v_color;\n"             \
  "varying vec2 v_pos;\n"

inline constexpr const char* kPlain = TT_GLSL_FRAGMENT_HEAD R"(
void main() {
  gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// Taps at whole steps out to the level; the outermost pair weighs the
// level's fraction, so the strength grows smoothly. Colours are weighted by
// alpha so transparent texels do not darken edges. Taps stay within the
// columns u_span holds (texture coordinates; 0..1 but for a texture that
// holds two pictures side by side).
inline constexpr const char* kBlur = TT_GLSL_FRAGMENT_HEAD R"(
uniform float u_blur_lvl;
uniform float u_pixel_size;
uniform vec2 u_span;
void main() {
  float lvl = clamp(u_blur_lvl, 0.0, 20.0);
  if (lvl <= 0.0) {
    gl_FragColor = texture2D(u_tex, vec2(clamp(v_uv.x, u_span.x, u_span.y), v_uv.y)) * v_color;
    return;
  }
  float stride = u_pixel_size > 0.0 ? u_pixel_size : u_texel;
  vec4 sum = vec4(0.0);
  float weights = 0.0;
  for (int i = -20; i <= 20; ++i) {
    float w = clamp(lvl + 1.0 - abs(float(i)), 0.0, 1.0);
    if (w <= 0.0) continue;
    vec4 c = texture2D(u_tex, vec2(clamp(v_uv.x + float(i) * stride, u_span.x, u_span.y), v_uv.y));
    sum += vec4(c.rgb * c.a, c.a) * w;
    weights += w;
  }
  vec4 col = sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a / weights) : vec4(0.0);
  gl_FragColor = col * v_color;
}
)";

inline constexpr const char* kDesaturate = TT_GLSL_FRAGMENT_HEAD R"(
uniform float u_amount;
void main() {
  vec4 c = texture2D(u_tex, v_uv);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(mix(c.rgb, vec3(grey), clamp(u_amount, 0.0, 1.0)), c.a) * v_color;
}
)";

inline constexpr const char* kCutout = TT_GLSL_FRAGMENT_HEAD R"(
uniform float u_left;
uniform float u_top;
uniform float u_right;
uniform float u_bottom;
uniform float u_edge;
void main() {
  vec2 out_by = max(max(vec2(u_left, u_top) - v_pos, v_pos - vec2(u_right, u_bottom)), 0.0);
  float dist = length(out_by);
  float keep = u_edge > 0.0 ? 1.0 - smoothstep(0.0, u_edge, dist) : 1.0 - step(0.0001, dist);
  vec4 c = texture2D(u_tex, v_uv) * v_color;
  gl_FragColor = vec4(c.rgb, c.a * keep);
}
)";

#undef TT_GLSL_FRAGMENT_HEAD

}  // namespace tt::gl::glsl
