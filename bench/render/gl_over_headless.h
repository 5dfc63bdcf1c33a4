// The headless platform with the GL renderer in place of the recording one:
// the real game's frames, drawn for real, with everything else scripted.
#pragma once

#include "platform/gl/gl_renderer.h"
#include "platform/headless/forwarding_platform.h"

namespace tt::bench {

class GlOverHeadless final : public headless::ForwardingPlatform {
 public:
  explicit GlOverHeadless(headless::HeadlessPlatform& inner) : ForwardingPlatform(inner) {}

  gl::GlRenderer& gl() { return renderer_; }

  Renderer& renderer() override { return renderer_; }

 private:
  gl::GlRenderer renderer_;
};

}  // namespace tt::bench
