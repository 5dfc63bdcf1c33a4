// The desktop backend: the game in an SDL window with OpenGL ES 2.
//
// It behaves as the headless backend does wherever it can: both are the
// shared core (platform/common/core_platform.h), with the same
// configuration, service stand-ins, device events, trace and frame clock,
// so a session recorded in the window replays headless frame for frame.
// What differs is real: the window, its input, the picture and the sound.
#pragma once

#include "platform/common/core_platform.h"
#include "platform/common/run_options.h"

#include <memory>
#include <ostream>
#include <string>

namespace tt::gl {
class GlRenderer;
}

namespace tt::sdl {

class Window;

struct DesktopOptions {
  platform::RunConfig config;
  bool scripted = false;  // a script drives the run: nothing may wait for a person
  bool debug_to_stderr = false;
  // Off: the traced frame-clock mixer alone, silent (tests step frames
  // faster than sound plays).
  bool sound = true;
};

class DesktopAudio;

class SdlPlatform final : public platform::CorePlatform {
 public:
  SdlPlatform(DesktopOptions options, Window& window, std::ostream& err);
  ~SdlPlatform() override;

  void pauseAudio();
  void resumeAudio();
  // The window lost its picture (uncovered, restored): the next frame is
  // drawn even when it is unchanged.
  void redrawWindow();
  Window& window() { return window_; }

  // Writes the window's picture as PNG besides the trace line.
  void screenshot(const platform::ScreenshotAction& shot) override;
  void present() override;

  // --- Platform ---
  // Nothing turns a desktop window or a browser page: a portrait one is
  // shown as it is.
  bool windowTurnsToLandscape() const override { return false; }
  Renderer& renderer() override { return *renderer_; }
  Audio& audio() override { return *audio_; }
  TextRenderer& text() override { return *text_; }

 private:
  void onBeginFrame() override;  // the drawable's size, as of the frame's start
  void onPowerSaving(bool allowed) override;
  void onDebugLine(std::string_view text) override;
  void onMessageBox(std::string_view text) override;
  void onOpenUrl(std::string_view url) override;

  bool scripted_;
  bool debug_to_stderr_;
  Window& window_;
  std::ostream& err_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  DesktopAudio* device_audio_ = nullptr;      // audio_, when it is the real sound
  gl::GlRenderer* gl_ = nullptr;              // renderer_, when it is GL's
  static constexpr size_t kPresentBoxes = 8;  // the renderer's damage boxes at most
  int presented_w_ = 0, presented_h_ = 0;     // the window's size at the last present
  std::unique_ptr<TextRenderer> text_;
};

}  // namespace tt::sdl
