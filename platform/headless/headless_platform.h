// The headless backend: no window, no audio device, a virtual 30 fps clock.
//
// Deterministic: the same configuration and the same input give the same
// session, frame for frame. Everything observable goes to the trace. Tests
// drive it directly (set pointers, step, read the trace); the scenario runner
// drives it from a script. All but the picture and the sound is the shared
// core (platform/common/core_platform.h).
#pragma once

#include "platform/common/core_platform.h"
#include "platform/common/recording_mixer.h"
#include "platform/common/run_options.h"
#include "platform/headless/recording_renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace tt::headless {

class HeadlessPlatform final : public platform::CorePlatform {
 public:
  explicit HeadlessPlatform(platform::RunConfig config);
  ~HeadlessPlatform() override;

  platform::RecordingMixer& mixer() { return mixer_; }
  RecordingRenderer& recordingRenderer() { return renderer_; }
  const std::vector<std::string>& debugLines() const { return debug_lines_; }
  // The window takes another size from the next frame on (a phone turned).
  void resizeWindow(int w, int h) { setWindowSize(w, h); }

  // --- Platform ---
  Renderer& renderer() override { return renderer_; }
  Audio& audio() override { return mixer_; }
  TextRenderer& text() override;

 private:
  void onDebugLine(std::string_view text) override;
  // Drawn into the recording renderer like the game's own draws, marked so
  // a test can tell them apart.
  void beforeDrawAboveGame() override { renderer_.markAboveGame(); }

  RecordingRenderer renderer_;
  platform::RecordingMixer mixer_;
  std::unique_ptr<TextRenderer> text_;
  std::vector<std::string> debug_lines_;
};

}  // namespace tt::headless
