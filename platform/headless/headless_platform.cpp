#include "platform/headless/headless_platform.h"

#include "platform/text/font_text_renderer.h"

namespace tt::headless {

HeadlessPlatform::HeadlessPlatform(platform::RunConfig config)
    : CorePlatform(std::move(config)), mixer_(trace(), frameRef()) {}

HeadlessPlatform::~HeadlessPlatform() = default;

// Made on first use: most sessions never draw a text.
TextRenderer& HeadlessPlatform::text() {
  if (!text_)
    text_ = std::make_unique<text::FontTextRenderer>((assets().root() / "fonts").string());
  return *text_;
}

void HeadlessPlatform::onDebugLine(std::string_view text) {
  debug_lines_.emplace_back(text);
}

}  // namespace tt::headless
