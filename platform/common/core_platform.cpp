/*
 * Carries out what a window and a headless run share: it routes input, keeps the frame number,
 * forwards service calls and queues their notifications. beginFrame opens each frame, and the
 * frame number it stores stamps the trace lines and is the base for notification due times.
 * Touches and the back key are offered to the services' views first and reach the game's
 * InputState only when no view takes them. Backends add their own part through the on... hooks.
 */
#include "platform/common/core_platform.h"

#include "platform/common/device_events.h"
#include "platform/common/service_calls.h"

#include <algorithm>

namespace tt::platform {

CorePlatform::CorePlatform(RunConfig config)
    : config_(std::move(config)),
      window_w_(config_.window_w),
      window_h_(config_.window_h),
      files_(config_.data_dir),
      assets_(config_.assets_dir.empty() ? defaultAssetsDir() : config_.assets_dir) {
  // The listener is looked up at each save, so one set after construction is still called.
  files_.setWriteObserver([this](std::string_view path) {
    trace_.write(frame_, "file", path);
    if (save_listener_) save_listener_(path);
  });
  // Comes last because the events are posted through this object's queue; frame_ is still 0, so
  // their delays count from frame 0.
  postDeviceEvents(config_, *this);
}

CorePlatform::~CorePlatform() = default;

Files* CorePlatform::projectFiles() {
  if (!project_files_) {
    // A failed check is not remembered: a folder that appears later is found by the next call.
    std::error_code ec;
    if (config_.project_dir.empty() || !std::filesystem::is_directory(config_.project_dir, ec))
      return nullptr;
    project_files_ = std::make_unique<DiskFiles>(config_.project_dir);
  }
  return project_files_.get();
}

void CorePlatform::addService(std::unique_ptr<services::Service> service) {
  services_.push_back(std::move(service));
  // The view list gets the object itself, whose address stays the same when services_ grows.
  views_.add(*services_.back());
}

bool CorePlatform::servicesInFlight() const {
  for (const auto& s : services_)
    if (s->inFlight()) return true;
  return false;
}

// Old edges are cleared before the backend's hook runs, and the hook already sees the new frame
// number.
void CorePlatform::beginFrame(uint64_t frame) {
  input_.beginFrame();
  frame_ = frame;
  onBeginFrame();
  views_.beginFrame(input_);
}

void CorePlatform::touch(int k, float x, float y, bool down) {
  if (k < 0 || k >= kPointerCount) return;
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires. In a window
  // 1280 wide, x = 1500 becomes 1279.
  x = std::clamp(x, 0.0f, static_cast<float>(std::max(window_w_ - 1, 0)));
  y = std::clamp(y, 0.0f, static_cast<float>(std::max(window_h_ - 1, 0)));
  if (views_.touch(k, x, y, down, *this)) return;
  PointerState& p = input_.pointers[static_cast<size_t>(k)];
  p.x = x;
  p.y = y;
  // Edges come from comparing with the previous state, so a repeated down is only a move. Down and
  // up within one frame leave both edges set and held false.
  if (down && !p.held) p.pressed = true;
  if (!down && p.held) p.released = true;
  p.held = down;
}

void CorePlatform::release(int k) {
  if (k < 0 || k >= kPointerCount || views_.release(k, *this)) return;
  PointerState& p = input_.pointers[static_cast<size_t>(k)];
  // Goes through touch at the last stored position, so a pointer that was not held gives no
  // released edge.
  touch(k, p.x, p.y, false);
}

void CorePlatform::key(std::string_view name) {
  if (name == "back" && views_.back(*this)) return;
  if (name == "back") input_.back = true;
  if (name == "tab") input_.tab = true;
  if (name == "home") input_.home = true;
}

void CorePlatform::apply(const TouchAction& t) {
  // Without both coordinates the action is a lift, whatever t.down says.
  if (t.x && t.y)
    touch(t.pointer, *t.x, *t.y, t.down);
  else
    release(t.pointer);
}

void CorePlatform::apply(const SetAction& set) {
  if (set.online) setOnline(*set.online);
  if (set.device_lang) setDeviceLang(*set.device_lang);
}

void CorePlatform::screenshot(const ScreenshotAction& shot) {
  trace_.write(frame_, "screenshot", shot.file);
}

void CorePlatform::setPowerSaving(bool allowed) {
  onPowerSaving(allowed);
  if (trace_.debug()) trace_.write(frame_, "log", allowed ? "power saving on" : "power saving off");
}

void CorePlatform::windowSize(int& w, int& h) const {
  w = window_w_;
  h = window_h_;
}

std::optional<std::string> CorePlatform::readAsset(std::string_view path) {
  return assets_.readAsset(path);
}

std::optional<ImageDesc> CorePlatform::loadImage(std::string_view path) {
  return assets_.loadImage(path);
}

void CorePlatform::debugLine(std::string_view text) {
  onDebugLine(text);
  if (trace_.debug()) trace_.write(frame_, "log", text);
}

void CorePlatform::crashLog(std::string_view text) {
  crash_log_.add(text);
}

void CorePlatform::messageBox(std::string_view text) {
  trace_.write(frame_, "message", text);
  onMessageBox(text);
}

void CorePlatform::openUrl(std::string_view url) {
  trace_.write(frame_, "url", url);
  onOpenUrl(url);
}

Json CorePlatform::callService(std::string_view service, std::string_view call, const Json& args) {
  return routeServiceCall(services_, trace_, frame_, service, call, args, *this);
}

bool CorePlatform::serviceFlag(std::string_view service, std::string_view call) {
  return routeServiceFlag(services_, trace_, frame_, service, call, *this);
}

uint64_t CorePlatform::dueIn(int delay_frames) const {
  // Clamped before the cast, since a negative delay would wrap to a huge number. At frame 100, a
  // delay of 30 gives 130 and -5 gives 100.
  return frame_ + static_cast<uint64_t>(std::max(delay_frames, 0));
}

void CorePlatform::post(Json notification, int delay_frames) {
  queue_.post(dueIn(delay_frames), std::move(notification));
}

void CorePlatform::postWhenDue(Producer make, int delay_frames) {
  queue_.postWhenDue(dueIn(delay_frames), std::move(make));
}

void CorePlatform::takeNotifications(std::vector<Json>& out) {
  // Services tick before the queue is read, so what they post now without delay is already due at
  // this frame.
  for (const auto& service : services_) service->tick(*this);
  queue_.takeDue(frame_, out);
}

// Above the game's overlay pass, as an SDK's views sit above a phone's game
// view.
void CorePlatform::drawAboveGame(ImageStore& images) {
  // With no view showing, the backend's hook is skipped too.
  if (!views_.showing()) return;
  beforeDrawAboveGame();
  views_.draw({renderer(), text(), images, window_w_, window_h_});
}

void CorePlatform::screenStarted(std::string_view name) {
  trace_.write(frame_, "screen_start", name);
}

void CorePlatform::screenEnded(std::string_view name) {
  trace_.write(frame_, "screen_end", name);
}

}  // namespace tt::platform
