// The desktop backend: the game in an SDL window with OpenGL ES 2.
//
// It behaves as the headless backend does wherever it can (the same
// configuration, service stand-ins, device events, trace and frame clock),
// so a session recorded in the window replays headless frame for frame.
// What differs is real: the window, its input, the picture and the sound.
#pragma once

#include "engine/platform.h"
#include "platform/assets/asset_folder.h"
#include "platform/common/disk_files.h"
#include "platform/common/notification_queue.h"
#include "platform/common/recording_mixer.h"
#include "platform/common/run_options.h"
#include "platform/common/script.h"
#include "platform/common/trace.h"
#include "platform/services/device_view.h"
#include "platform/services/service.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tt::sdl {

class Window;

struct DesktopOptions {
  platform::RunConfig config;
  bool scripted = false;  // a script drives the run: nothing may wait for a person
  bool debug_to_stderr = false;
  // Off: the headless mixer alone, silent and on the frame clock (tests step
  // frames faster than sound plays).
  bool sound = true;
};

class SdlPlatform final : public Platform, private services::Outbox {
 public:
  SdlPlatform(DesktopOptions options, Window& window, std::ostream& err);
  ~SdlPlatform() override;

  // --- driving (the session) ---
  // Clears the input edges of the last frame; `frame` becomes current.
  void beginFrame(uint64_t frame);
  uint64_t frame() const { return frame_; }
  // Input and device changes, applied in the order they come. While a
  // service's view covers the game (an interstitial advert), pointers and
  // the back key go there.
  void apply(const platform::TouchAction& touch);
  void apply(const platform::KeyAction& key);
  void apply(const platform::SetAction& set);
  void notify(Json notification) { queue_.post(frame_, std::move(notification)); }
  void pauseAudio();
  void resumeAudio();

  platform::Trace& trace() { return trace_; }
  Window& window() { return window_; }
  const std::vector<std::string>& crashLogLines() const { return crash_log_; }
  void addService(std::unique_ptr<services::Service> service);

  // --- Platform ---
  SystemKind system() const override { return config_.system; }
  DateTime now() const override;
  uint64_t entropy() override { return config_.seed; }
  std::string deviceLanguage() const override { return config_.device_lang; }
  bool online() const override { return config_.online; }
  void setPowerSaving(bool allowed) override;
  std::string projectDirectory() const override { return config_.project_dir; }
  void windowSize(int& w, int& h) const override;
  InputState& input() override { return input_; }
  Renderer& renderer() override { return *renderer_; }
  Audio& audio() override { return *audio_; }
  Files& files() override { return files_; }
  TextRenderer& text() override { return *text_; }
  std::optional<std::string> readAsset(std::string_view path) override;
  std::optional<ImageDesc> loadImage(std::string_view path) override;
  void debugLine(std::string_view text) override;
  void crashLog(std::string_view text) override;
  void messageBox(std::string_view text) override;
  void openUrl(std::string_view url) override;
  Json callService(std::string_view service, std::string_view call, const Json& args) override;
  void takeNotifications(std::vector<Json>& out) override;
  void drawAboveGame(ImageStore& images) override;
  void screenStarted(std::string_view name) override;
  void screenEnded(std::string_view name) override;

 private:
  void post(Json notification, int delay_frames) override;
  void postWhenDue(Producer make, int delay_frames) override;
  uint64_t dueIn(int delay_frames) const;

  platform::RunConfig config_;
  bool scripted_;
  bool debug_to_stderr_;
  Window& window_;
  std::ostream& err_;
  uint64_t frame_ = 0;
  int drawable_w_ = 0, drawable_h_ = 0;  // as of the frame's start
  platform::Trace trace_;
  platform::DiskFiles files_;
  platform::AssetFolder assets_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<TextRenderer> text_;
  InputState input_;
  std::vector<std::unique_ptr<services::Service>> services_;
  services::DeviceViews views_;
  platform::NotificationQueue queue_;
  std::vector<std::string> crash_log_;
};

}  // namespace tt::sdl
