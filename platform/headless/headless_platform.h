// The headless backend: no window, no audio device, a virtual 30 fps clock.
//
// Deterministic: the same configuration and the same input give the same
// session, frame for frame. Everything observable goes to the trace. Tests
// drive it directly (set pointers, step, read the trace); the scenario runner
// drives it from a script.
#pragma once

#include "engine/platform.h"
#include "platform/assets/asset_folder.h"
#include "platform/common/disk_files.h"
#include "platform/common/notification_queue.h"
#include "platform/common/recording_mixer.h"
#include "platform/common/run_options.h"
#include "platform/common/trace.h"
#include "platform/headless/recording_renderer.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/device_view.h"
#include "platform/services/service.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tt::headless {

class HeadlessPlatform final : public Platform, private services::Outbox {
 public:
  explicit HeadlessPlatform(platform::RunConfig config);
  ~HeadlessPlatform() override;

  // --- driving (tests, runner) ---
  // Call before each World::step: clears the input edges of the last frame
  // and makes `frame` the current frame number.
  void beginFrame(uint64_t frame);
  uint64_t frame() const { return frame_; }
  // Pointer k goes down at / moves to window pixel (x, y), or lifts. While a
  // service's view covers the game (an interstitial advert), it goes there.
  void touch(int k, float x, float y, bool down);
  void release(int k);
  void key(std::string_view name);  // "back", "tab", "home"
  void setOnline(bool online) { config_.online = online; }
  void setDeviceLang(std::string lang) { config_.device_lang = std::move(lang); }
  // A notification delivered before the next frame's handlers.
  void notify(Json notification) { post(std::move(notification), 0); }

  platform::Trace& trace() { return trace_; }
  platform::RecordingMixer& mixer() { return mixer_; }
  RecordingRenderer& recordingRenderer() { return renderer_; }
  platform::DiskFiles& disk() { return files_; }
  const platform::AssetFolder& assets() const { return assets_; }
  const platform::RunConfig& config() const { return config_; }
  const std::vector<std::string>& debugLines() const { return debug_lines_; }
  const std::vector<std::string>& crashLogLines() const { return crash_log_; }
  // Calls go to the latest service of a name; so does its view's drawing.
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
  Renderer& renderer() override { return renderer_; }
  Audio& audio() override { return mixer_; }
  Files& files() override { return files_; }
  TextRenderer& text() override;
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

  platform::RunConfig config_;
  uint64_t frame_ = 0;
  platform::Trace trace_;
  RecordingRenderer renderer_;
  platform::RecordingMixer mixer_;
  platform::DiskFiles files_;
  platform::AssetFolder assets_;
  std::unique_ptr<TextRenderer> text_;
  InputState input_;
  std::vector<std::unique_ptr<services::Service>> services_;
  services::DeviceViews views_;
  platform::NotificationQueue queue_;
  std::vector<std::string> debug_lines_;
  std::vector<std::string> crash_log_;
};

}  // namespace tt::headless
