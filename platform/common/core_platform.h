// The platform core both backends share, so a window session and a
// headless one behave alike wherever they can: the run's device
// configuration, the frame number and its clock, input edges and where
// input goes (a service's view above the game first), the trace, the data
// folder and the included files, service calls and their notifications,
// device events, debug lines and the crash log.
//
// A backend adds what is really its own: the picture, the sound and the
// text renderer, what a message box, an address or a power-saving change
// does on its system, and what becomes of a screenshot.
#pragma once

#include "engine/platform.h"
#include "platform/assets/asset_folder.h"
#include "platform/common/crash_log.h"
#include "platform/common/disk_files.h"
#include "platform/common/frame_clock.h"
#include "platform/common/notification_queue.h"
#include "platform/common/run_options.h"
#include "platform/common/script.h"
#include "platform/common/trace.h"
#include "platform/services/device_view.h"
#include "platform/services/service.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tt::platform {

class CorePlatform : public Platform, private services::Outbox {
 public:
  ~CorePlatform() override;
  CorePlatform(const CorePlatform&) = delete;
  CorePlatform& operator=(const CorePlatform&) = delete;

  // --- driving (the frame driver, tests) ---
  // Call before each World::step: clears the input edges of the last frame
  // and makes `frame` the current frame number.
  void beginFrame(uint64_t frame);
  uint64_t frame() const { return frame_; }
  // Pointer k goes down at / moves to window pixel (x, y), clamped to the
  // window, or lifts; release lifts it where it is. While a service's view
  // covers the game (an interstitial advert), input goes there.
  void touch(int k, float x, float y, bool down);
  void release(int k);
  void key(std::string_view name);  // "back", "tab", "home"
  void setOnline(bool online) { config_.online = online; }
  void setDeviceLang(std::string lang) { config_.device_lang = std::move(lang); }
  // A script's or the window's input and device changes, as above.
  void apply(const TouchAction& touch);
  void apply(const KeyAction& key) { this->key(key.key); }
  void apply(const SetAction& set);
  // A notification delivered before the next frame's handlers.
  void notify(Json notification) { post(std::move(notification), 0); }
  // A script's screenshot, at the end of its frame, after drawing: a trace
  // line (a headless run has no picture); the window writes the PNG too.
  virtual void screenshot(const ScreenshotAction& shot);
  // The frame is drawn and goes to the screen (the window only).
  virtual void present() {}

  Trace& trace() { return trace_; }
  DiskFiles& disk() { return files_; }
  // Called after each save into the data folder (an atomic write), once it
  // is traced: where the folder needs a write-back of its own (the
  // browser's IndexedDB).
  void setSaveListener(DiskFiles::WriteObserver listener) { save_listener_ = std::move(listener); }
  // A change to the data folder made other than through disk() (a pack
  // installed under `path`): the save listener hears of it as of a save.
  void dataChanged(std::string_view path) {
    if (save_listener_) save_listener_(path);
  }
  const AssetFolder& assets() const { return assets_; }
  const RunConfig& config() const { return config_; }
  std::vector<std::string> crashLogLines() const { return crash_log_.lines(); }
  // Calls go to the latest service of a name; so does its view's drawing.
  void addService(std::unique_ptr<services::Service> service);
  // Some service's work runs on the wall clock (Service::inFlight).
  bool servicesInFlight() const;

  // --- Platform ---
  SystemKind system() const override { return config_.system; }
  DateTime now() const override { return frameTime(config_.start_time, frame_); }
  uint64_t entropy() override { return config_.seed; }
  std::string deviceLanguage() const override { return config_.device_lang; }
  bool online() const override { return config_.online; }
  void setPowerSaving(bool allowed) override;
  std::string projectDirectory() const override { return config_.project_dir; }
  // Opened on first use (a developer's Home key), and only when the folder
  // exists: never created, and its tree is not walked at every start.
  Files* projectFiles() override;
  void windowSize(int& w, int& h) const override;
  InputState& input() override { return input_; }
  Files& files() override { return files_; }
  std::optional<std::string> readAsset(std::string_view path) override;
  std::optional<ImageDesc> loadImage(std::string_view path) override;
  int pictureScale() const override { return assets_.pictureScale(); }
  void debugLine(std::string_view text) override;
  void crashLog(std::string_view text) override;
  void messageBox(std::string_view text) override;
  void openUrl(std::string_view url) override;
  Json callService(std::string_view service, std::string_view call, const Json& args) override;
  bool serviceFlag(std::string_view service, std::string_view call) override;
  void takeNotifications(std::vector<Json>& out) override;
  void drawAboveGame(ImageStore& images) override;
  void screenStarted(std::string_view name) override;
  void screenEnded(std::string_view name) override;

 protected:
  // Posts the device events the configuration gives.
  explicit CorePlatform(RunConfig config);

  // The window's size in pixels as the game sees it this frame.
  void setWindowSize(int w, int h) {
    window_w_ = w;
    window_h_ = h;
  }
  // Pictures load drawn for a screen of this many pixels a layout unit (a
  // window; the headless backend draws none and keeps 1x).
  void choosePictureScale(double pixels_per_unit) { assets_.choosePictureScale(pixels_per_unit); }
  // What a backend does besides the shared part, each after it.
  virtual void onBeginFrame() {}  // before a service's view takes the input
  virtual void onPowerSaving(bool /*allowed*/) {}
  virtual void onDebugLine(std::string_view /*text*/) {}
  virtual void onMessageBox(std::string_view /*text*/) {}
  virtual void onOpenUrl(std::string_view /*url*/) {}
  virtual void beforeDrawAboveGame() {}

  // Frame numbers the shared parts read, e.g. a traced mixer's.
  const uint64_t& frameRef() const { return frame_; }

 private:
  void post(Json notification, int delay_frames) override;
  void postWhenDue(Producer make, int delay_frames) override;
  uint64_t dueIn(int delay_frames) const;

  RunConfig config_;
  uint64_t frame_ = 0;
  int window_w_, window_h_;
  Trace trace_;
  DiskFiles files_;
  DiskFiles::WriteObserver save_listener_;
  std::unique_ptr<DiskFiles> project_files_;
  AssetFolder assets_;
  InputState input_;
  std::vector<std::unique_ptr<services::Service>> services_;
  services::DeviceViews views_;
  NotificationQueue queue_;
  CrashLog crash_log_;
};

}  // namespace tt::platform
