#include "platform/sdl/sdl_platform.h"

#include "platform/common/device_events.h"
#include "platform/common/service_calls.h"

#include "platform/gl/gl_renderer.h"
#include "platform/sdl/clear_renderer.h"
#include "platform/sdl/desktop_audio.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/window.h"
#include "platform/text/font_text_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace tt::sdl {
namespace {

// The GL ES 2 renderer; the clearing stand-in, with a warning, when the
// context cannot build its shaders.
std::unique_ptr<Renderer> makeRenderer(std::ostream& err) {
  auto gl = std::make_unique<gl::GlRenderer>();
  if (gl->ok()) return gl;
  err << "tinytunes: the renderer cannot start (" << gl->errors()
      << "); the window shows only colours\n";
  return std::make_unique<ClearRenderer>();
}

constexpr double kFps = 30.0;
constexpr size_t kCrashLogLines = 500;  // the crash log keeps the latest lines

std::unique_ptr<Audio> makeAudio(bool sound, const platform::AssetFolder& assets,
                                 const std::filesystem::path& data_dir, platform::Trace& trace,
                                 const uint64_t& frame) {
  if (!sound) return std::make_unique<platform::RecordingMixer>(trace, frame);
  audio::MixerConfig config;
  config.read_asset = [&assets](std::string_view path) { return assets.readAsset(path); };
  // Streams are read on the mixer's feeder thread: a reader of its own.
  auto files = std::make_shared<platform::DiskFiles>(data_dir);
  config.read_file = [files](std::string_view path) { return files->read(path); };
  return std::make_unique<DesktopAudio>(std::move(config), trace, frame);
}

}  // namespace

SdlPlatform::SdlPlatform(DesktopOptions options, Window& window, std::ostream& err)
    : config_(std::move(options.config)),
      scripted_(options.scripted),
      debug_to_stderr_(options.debug_to_stderr),
      window_(window),
      err_(err),
      files_(config_.data_dir),
      assets_(config_.assets_dir.empty() ? platform::defaultAssetsDir() : config_.assets_dir),
      renderer_(makeRenderer(err)),
      audio_(makeAudio(options.sound, assets_, config_.data_dir, trace_, frame_)),
      text_(std::make_unique<text::FontTextRenderer>((assets_.root() / "fonts").string())) {
  window_.drawableSize(drawable_w_, drawable_h_);
  files_.setWriteObserver([this](std::string_view path) { trace_.write(frame_, "file", path); });
  platform::postDeviceEvents(config_, *this);
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::addService(std::unique_ptr<services::Service> service) {
  services_.push_back(std::move(service));
  views_.add(*services_.back());
}

void SdlPlatform::beginFrame(uint64_t frame) {
  input_.beginFrame();
  frame_ = frame;
  window_.drawableSize(drawable_w_, drawable_h_);
  views_.beginFrame(input_);
}

void SdlPlatform::apply(const platform::TouchAction& touch) {
  if (touch.x && touch.y) {
    const float x = std::clamp(*touch.x, 0.0f, static_cast<float>(std::max(drawable_w_ - 1, 0)));
    const float y = std::clamp(*touch.y, 0.0f, static_cast<float>(std::max(drawable_h_ - 1, 0)));
    if (views_.touch(touch.pointer, x, y, touch.down, *this)) return;
  } else if (views_.release(touch.pointer, *this)) {
    return;
  }
  applyTouch(input_, touch, drawable_w_, drawable_h_);
}

void SdlPlatform::apply(const platform::KeyAction& key) {
  if (key.key == "back" && views_.back(*this)) return;
  applyKey(input_, key);
}

void SdlPlatform::apply(const platform::SetAction& set) {
  if (set.online) config_.online = *set.online;
  if (set.device_lang) config_.device_lang = *set.device_lang;
}

void SdlPlatform::pauseAudio() {
  audio_->pauseAll();
}

void SdlPlatform::resumeAudio() {
  audio_->resumeAll();
}

DateTime SdlPlatform::now() const {
  // The frame clock, as headless: a recorded session replays with the same
  // times.
  return {config_.start_time.seconds + static_cast<double>(frame_) / kFps};
}

void SdlPlatform::setPowerSaving(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
  if (trace_.debug()) trace_.write(frame_, "log", allowed ? "power saving on" : "power saving off");
}

void SdlPlatform::windowSize(int& w, int& h) const {
  w = drawable_w_;
  h = drawable_h_;
}

std::optional<std::string> SdlPlatform::readAsset(std::string_view path) {
  return assets_.readAsset(path);
}

std::optional<ImageDesc> SdlPlatform::loadImage(std::string_view path) {
  return assets_.loadImage(path);
}

void SdlPlatform::debugLine(std::string_view text) {
  if (debug_to_stderr_) err_ << text << '\n';
  if (trace_.debug()) trace_.write(frame_, "log", text);
}

void SdlPlatform::crashLog(std::string_view text) {
  if (crash_log_.size() >= kCrashLogLines) crash_log_.erase(crash_log_.begin());
  crash_log_.emplace_back(text);
}

void SdlPlatform::messageBox(std::string_view text) {
  trace_.write(frame_, "message", text);
  // A box waits for a person: never in a scripted run.
  const std::string message(text);
  if (scripted_ || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tinytunes",
                                            message.c_str(), window_.sdl()) != 0)
    err_ << "tinytunes: message: " << message << '\n';
}

void SdlPlatform::openUrl(std::string_view url) {
  trace_.write(frame_, "url", url);
  if (scripted_) return;  // a scripted run opens nothing on the desktop
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0)
    err_ << "tinytunes: cannot open " << address << ": " << SDL_GetError() << '\n';
}

Json SdlPlatform::callService(std::string_view service, std::string_view call, const Json& args) {
  return platform::routeServiceCall(services_, trace_, frame_, service, call, args, *this);
}

uint64_t SdlPlatform::dueIn(int delay_frames) const {
  return frame_ + static_cast<uint64_t>(std::max(delay_frames, 0));
}

void SdlPlatform::post(Json notification, int delay_frames) {
  queue_.post(dueIn(delay_frames), std::move(notification));
}

void SdlPlatform::postWhenDue(Producer make, int delay_frames) {
  queue_.postWhenDue(dueIn(delay_frames), std::move(make));
}

void SdlPlatform::takeNotifications(std::vector<Json>& out) {
  queue_.takeDue(frame_, out);
}

void SdlPlatform::drawAboveGame(ImageStore& images) {
  if (!views_.showing()) return;
  views_.draw({*renderer_, *text_, images, drawable_w_, drawable_h_});
}

void SdlPlatform::screenStarted(std::string_view name) {
  trace_.write(frame_, "screen_start", name);
}

void SdlPlatform::screenEnded(std::string_view name) {
  trace_.write(frame_, "screen_end", name);
}

}  // namespace tt::sdl
