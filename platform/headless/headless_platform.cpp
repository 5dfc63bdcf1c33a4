#include "platform/headless/headless_platform.h"

#include "platform/text/font_text_renderer.h"

#include <algorithm>
#include <iterator>

namespace tt::headless {

namespace {
constexpr double kFps = 30.0;
constexpr size_t kCrashLogLines = 500;  // the crash log keeps the latest lines
}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config)
    : config_(std::move(config)),
      mixer_(trace_, frame_),
      files_(config_.data_dir),
      assets_(config_.assets_dir.empty() ? platform::defaultAssetsDir() : config_.assets_dir) {
  files_.setWriteObserver([this](std::string_view path) { trace_.write(frame_, "file", path); });
  if (config_.system == SystemKind::kAndroid && config_.assets_copied_frame >= 0)
    post({{"service", "system"}, {"event", "assets_copied"}}, config_.assets_copied_frame);
  if (config_.connection_ready_frame >= 0)
    post({{"service", "connection"}, {"event", "ready"}}, config_.connection_ready_frame);
  if (config_.remote_config_frame >= 0)
    post({{"service", "remote_config"},
          {"event", "fetched"},
          {"result", config_.remote_config_result}},
         config_.remote_config_frame);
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
}

void HeadlessPlatform::beginFrame(uint64_t frame) {
  input_.beginFrame();
  frame_ = frame;
}

void HeadlessPlatform::touch(int k, float x, float y, bool down) {
  if (k < 0 || k >= kPointerCount) return;
  PointerState& p = input_.pointers[static_cast<size_t>(k)];
  p.x = std::clamp(x, 0.0f, static_cast<float>(std::max(config_.window_w - 1, 0)));
  p.y = std::clamp(y, 0.0f, static_cast<float>(std::max(config_.window_h - 1, 0)));
  if (down && !p.held) p.pressed = true;
  if (!down && p.held) p.released = true;
  p.held = down;
}

void HeadlessPlatform::release(int k) {
  if (k < 0 || k >= kPointerCount) return;
  PointerState& p = input_.pointers[static_cast<size_t>(k)];
  touch(k, p.x, p.y, false);
}

void HeadlessPlatform::key(std::string_view name) {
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
  if (service == "analytics") {
    // One line per event: its name, and its parameter text when it has one.
    const std::string event = args.is_array() && !args.empty() && args[0].is_string()
                                  ? args[0].get<std::string>()
                                  : std::string();
    if (args.is_array() && args.size() > 1 && args[1].is_string())
      trace_.write(frame_, "analytics", event, {{"doc", args[1].get<std::string>()}});
    else
      trace_.write(frame_, "analytics", event);
  } else {
    trace_.write(frame_, "service", service, {{"call", call}, {"args", args}});
  }
  // The latest stand-in added for a name wins, so a test can replace one.
  for (auto it = services_.rbegin(); it != services_.rend(); ++it)
    if ((*it)->name() == service) return (*it)->call(call, args, *this);
  return nullptr;
}

void HeadlessPlatform::post(Json notification, int delay_frames) {
  pending_.push_back({frame_ + static_cast<uint64_t>(std::max(delay_frames, 0)), post_order_++,
                      std::move(notification), nullptr});
}

void HeadlessPlatform::postWhenDue(Producer make, int delay_frames) {
  pending_.push_back({frame_ + static_cast<uint64_t>(std::max(delay_frames, 0)), post_order_++,
                      nullptr, std::move(make)});
}

void HeadlessPlatform::takeNotifications(std::vector<Json>& out) {
  if (pending_.empty()) return;
  // Due ones in the order they were posted; the rest wait.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  size_t n = 0;
  while (n < pending_.size() && pending_[n].due <= frame_) ++n;
  // Out of the queue before any producer runs: a producer may post again.
  const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(n);
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
  pending_.erase(pending_.begin(), end);
  for (Pending& p : due) {
    if (!p.make) {
      out.push_back(std::move(p.note));
      continue;
    }
    Json note = p.make();
    if (!note.is_null()) out.push_back(std::move(note));
  }
}

void HeadlessPlatform::screenStarted(std::string_view name) {
  trace_.write(frame_, "screen_start", name);
}

void HeadlessPlatform::screenEnded(std::string_view name) {
  trace_.write(frame_, "screen_end", name);
}

}  // namespace tt::headless
