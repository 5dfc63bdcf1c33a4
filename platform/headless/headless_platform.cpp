#include "platform/headless/headless_platform.h"

#include "platform/common/device_events.h"
#include "platform/common/service_calls.h"

#include "platform/text/font_text_renderer.h"

#include <algorithm>

namespace tt::headless {

namespace {
constexpr double kFps = 30.0;
constexpr size_t kCrashLogLines = 500;  // the crash log keeps the latest lines
}  // namespace

HeadlessPlatform::HeadlessPlatform(platform::RunConfig config)
    : config_(std::move(config)),
      mixer_(trace_, frame_),
      files_(config_.data_dir),
      assets_(config_.assets_dir.empty() ? platform::defaultAssetsDir() : config_.assets_dir) {
  files_.setWriteObserver([this](std::string_view path) { trace_.write(frame_, "file", path); });
  postDeviceEvents(config_, *this);
}

HeadlessPlatform::~HeadlessPlatform() = default;

// Made on first use: most sessions never draw a text.
TextRenderer& HeadlessPlatform::text() {
  if (!text_) text_ = std::make_unique<text::FontTextRenderer>((assets_.root() / "fonts").string());
  return *text_;
}

std::optional<std::string> HeadlessPlatform::readAsset(std::string_view path) {
  return assets_.readAsset(path);
}

std::optional<ImageDesc> HeadlessPlatform::loadImage(std::string_view path) {
  return assets_.loadImage(path);
}

void HeadlessPlatform::addService(std::unique_ptr<services::Service> service) {
  services_.push_back(std::move(service));
  views_.add(*services_.back());
}

void HeadlessPlatform::beginFrame(uint64_t frame) {
  input_.beginFrame();
  frame_ = frame;
  views_.beginFrame(input_);
}

void HeadlessPlatform::touch(int k, float x, float y, bool down) {
  if (k < 0 || k >= kPointerCount) return;
  x = std::clamp(x, 0.0f, static_cast<float>(std::max(config_.window_w - 1, 0)));
  y = std::clamp(y, 0.0f, static_cast<float>(std::max(config_.window_h - 1, 0)));
  if (views_.touch(k, x, y, down, *this)) return;
  PointerState& p = input_.pointers[static_cast<size_t>(k)];
  p.x = x;
  p.y = y;
  if (down && !p.held) p.pressed = true;
  if (!down && p.held) p.released = true;
  p.held = down;
}

void HeadlessPlatform::release(int k) {
  if (k < 0 || k >= kPointerCount || views_.release(k, *this)) return;
  PointerState& p = input_.pointers[static_cast<size_t>(k)];
  touch(k, p.x, p.y, false);
}

void HeadlessPlatform::key(std::string_view name) {
  if (name == "back" && views_.back(*this)) return;
  if (name == "back") input_.back = true;
  if (name == "tab") input_.tab = true;
  if (name == "home") input_.home = true;
}

DateTime HeadlessPlatform::now() const {
  return {config_.start_time.seconds + static_cast<double>(frame_) / kFps};
}

void HeadlessPlatform::setPowerSaving(bool allowed) {
  if (trace_.debug()) trace_.write(frame_, "log", allowed ? "power saving on" : "power saving off");
}

void HeadlessPlatform::windowSize(int& w, int& h) const {
  w = config_.window_w;
  h = config_.window_h;
}

void HeadlessPlatform::debugLine(std::string_view text) {
  debug_lines_.emplace_back(text);
  if (trace_.debug()) trace_.write(frame_, "log", text);
}

void HeadlessPlatform::crashLog(std::string_view text) {
  if (crash_log_.size() >= kCrashLogLines) crash_log_.erase(crash_log_.begin());
  crash_log_.emplace_back(text);
}

void HeadlessPlatform::messageBox(std::string_view text) {
  trace_.write(frame_, "message", text);
}

void HeadlessPlatform::openUrl(std::string_view url) {
  trace_.write(frame_, "url", url);
}

Json HeadlessPlatform::callService(std::string_view service, std::string_view call,
                                   const Json& args) {
  return routeServiceCall(services_, trace_, frame_, service, call, args, *this);
}

void HeadlessPlatform::post(Json notification, int delay_frames) {
  queue_.post(frame_ + static_cast<uint64_t>(std::max(delay_frames, 0)), std::move(notification));
}

void HeadlessPlatform::postWhenDue(Producer make, int delay_frames) {
  queue_.postWhenDue(frame_ + static_cast<uint64_t>(std::max(delay_frames, 0)), std::move(make));
}

void HeadlessPlatform::takeNotifications(std::vector<Json>& out) {
  queue_.takeDue(frame_, out);
}

// Drawn into the recording renderer like the game's own draws, marked so a
// test can tell them apart.
void HeadlessPlatform::drawAboveGame(ImageStore& images) {
  if (!views_.showing()) return;
  renderer_.markAboveGame();
  views_.draw({renderer_, text(), images, config_.window_w, config_.window_h});
}

void HeadlessPlatform::screenStarted(std::string_view name) {
  trace_.write(frame_, "screen_start", name);
}

void HeadlessPlatform::screenEnded(std::string_view name) {
  trace_.write(frame_, "screen_end", name);
}

}  // namespace tt::headless
