#include "app/desktop_session.h"

#include "game/app/state_dump.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/services/stand_ins.h"

#include <SDL.h>

#include <cctype>
#include <string>
#include <type_traits>

namespace tt::app {
namespace {

sdl::DesktopOptions desktopOptions(const platform::RunOptions& o, bool sound) {
  sdl::DesktopOptions d;
  d.sound = sound;
  d.config = o.config;
  d.scripted = !o.script.steps.empty();
  d.debug_to_stderr = o.trace_debug;
  return d;
}

// The system's first preferred language as two lower-case letters; "" when
// it has none.
std::string preferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string code;
  if (locales && locales[0].language) code = locales[0].language;
  SDL_free(locales);
  if (code.size() != 2) return {};
  for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return platform::isLanguageCode(code) ? code : std::string();
}

}  // namespace

DesktopSession::DesktopSession(const platform::RunOptions& options, sdl::Window& window,
                               std::ostream& err, sdl::Recorder* recorder, bool sound)
    : options_(options),
      err_(err),
      recorder_(recorder),
      platform_(desktopOptions(options, sound), window, err) {
  for (auto& s : services::makeStandIns(platform_.files(), options.config.ads))
    platform_.addService(std::move(s));
  app_ = std::make_unique<game::App>(platform_);
  platform_.renderer().attachImages(&app_->world.images());
}

void DesktopSession::boot() {
  // The built-in images are registered: into shared textures before the
  // first frame.
  platform_.renderer().packImages();
  app_->boot();
}

sdl::Geometry DesktopSession::geometry() {
  sdl::Geometry g;
  sdl::Window& w = platform_.window();
  w.drawableSize(g.drawable_w, g.drawable_h);
  w.pointSize(g.window_w, g.window_h);
  return g;
}

void DesktopSession::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

void DesktopSession::handle(const SDL_Event& event) {
  const sdl::Mapped m = mapper_.map(event, geometry());
  if (m.action) gathered_.push_back(*m.action);
  switch (m.control) {
    case sdl::Control::kQuit:
      quit_ = true;
      break;
    case sdl::Control::kToggleFullscreen:
      platform_.window().toggleFullscreen();
      break;
    case sdl::Control::kBackground:
      if (!background_) platform_.pauseAudio();
      background_ = true;
      break;
    case sdl::Control::kForeground:
      if (background_) platform_.resumeAudio();
      background_ = false;
      break;
    case sdl::Control::kLocaleChanged:
      localeChanged();
      break;
    case sdl::Control::kNone:
      break;
  }
}

void DesktopSession::localeChanged() {
  const std::string code = preferredLanguage();
  if (code.empty() || code == platform_.deviceLanguage()) return;
  platform::SetAction set;
  set.device_lang = code;
  gathered_.push_back(set);
}

void DesktopSession::apply(const platform::ScriptAction& action) {
  if (recorder_) recorder_->add(next_frame_, action);
  std::visit(
      [this](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, platform::TouchAction> ||
                      std::is_same_v<A, platform::KeyAction> ||
                      std::is_same_v<A, platform::SetAction>) {
          platform_.apply(a);
        } else if constexpr (std::is_same_v<A, platform::NotifyAction>) {
          platform_.notify(a.notification);
        } else if constexpr (std::is_same_v<A, platform::DumpAction>) {
          platform_.trace().write(next_frame_, "state", game::dumpState(*app_));
        } else if constexpr (std::is_same_v<A, platform::QuitAction>) {
          quit_ = true;
        } else {
          shots_.push_back(a);
        }
      },
      action);
}

void DesktopSession::step() {
  platform_.beginFrame(next_frame_);
  for (const platform::ScriptAction& a : gathered_) apply(a);
  gathered_.clear();
  const std::vector<platform::ScriptStep>& steps = options_.script.steps;
  for (; next_step_ < steps.size() && steps[next_step_].frame == next_frame_; ++next_step_)
    apply(steps[next_step_].action);

  app_->world.step();
  for (const platform::ScreenshotAction& shot : shots_) takeScreenshot(shot);
  shots_.clear();
  platform_.window().present();
  if (recorder_) recorder_->endFrame();
  ++next_frame_;
}

void DesktopSession::takeScreenshot(const platform::ScreenshotAction& shot) {
  traceScreenshot(platform_.trace(), next_frame_, shot);
  PixelBuffer pixels;
  if (!platform_.renderer().readPixels(DrawTarget::kWindow, pixels))
    platform_.window().readPixels(pixels);
  std::string error;
  if (!sdl::writePng(pixels, shot.file, error))
    err_ << "tinytunes: screenshot " << shot.file << ": " << error << '\n';
}

bool DesktopSession::ended() const {
  if (quit_ || app_->world.quitRequested()) return true;
  return options_.frames && next_frame_ >= *options_.frames;
}

void DesktopSession::finish() {
  if (recorder_ && next_frame_ > 0) recorder_->finish(next_frame_ - 1);
}

}  // namespace tt::app
