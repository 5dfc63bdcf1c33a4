/*
 * Runs the game in a window, frame by frame. pollEvents turns SDL events into actions that wait in
 * gathered_, while controls such as quit or pause take effect at once. step then applies the
 * gathered actions, followed by the script's actions for that frame, advances the world, takes
 * screenshots and presents. Actions from both sources pass through apply, which also hands them to
 * the recorder. Call boot before the first step, and finish once the last one is done.
 */
#include "platform/sdl/desktop_session.h"

#include "game/app/state_dump.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/services/stand_ins.h"

#include <SDL.h>

#include <cctype>
#include <string>
#include <type_traits>

namespace tt::sdl {
namespace {

DesktopOptions desktopOptions(const headless::RunOptions& o, bool sound) {
  DesktopOptions d;
  d.sound = sound;
  d.config = o.config;
  d.scripted = !o.script.steps.empty();
  d.debug_to_stderr = o.trace_debug;
  return d;
}

// The system's first preferred language as two lower-case letters; "" when
// it has none.
std::string preferredLanguage() {
  // The code is copied out before the list is freed, because its strings go with it.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string code;
  if (locales && locales[0].language) code = locales[0].language;
  SDL_free(locales);
  // A three-letter code such as "fil" counts as no preference.
  if (code.size() != 2) return {};
  // The cast matters: tolower is undefined for a negative char.
  for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return headless::isLanguageCode(code) ? code : std::string();
}

}  // namespace

DesktopSession::DesktopSession(const headless::RunOptions& options, Window& window,
                               std::ostream& err, Recorder* recorder, bool sound)
    : options_(options),
      err_(err),
      recorder_(recorder),
      platform_(desktopOptions(options, sound), window, err) {
  // The services are added before App is constructed on the platform. The renderer comes last,
  // since it is given the address of the image store inside app_.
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

Geometry DesktopSession::geometry() {
  Geometry g;
  Window& w = platform_.window();
  w.drawableSize(g.drawable_w, g.drawable_h);
  w.pointSize(g.window_w, g.window_h);
  return g;
}

void DesktopSession::pollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

// Geometry is asked for anew with each event, so a resize between two events of one poll is taken
// into account.
void DesktopSession::handle(const SDL_Event& event) {
  const Mapped m = mapper_.map(event, geometry());
  if (m.action) gathered_.push_back(*m.action);
  switch (m.control) {
    case Control::kQuit:
      quit_ = true;
      break;
    case Control::kToggleFullscreen:
      platform_.window().toggleFullscreen();
      break;
    case Control::kBackground:
      // background_ keeps repeated events from pausing or resuming the audio twice in a row.
      if (!background_) platform_.pauseAudio();
      background_ = true;
      break;
    case Control::kForeground:
      if (background_) platform_.resumeAudio();
      background_ = false;
      break;
    case Control::kLocaleChanged:
      localeChanged();
      break;
    case Control::kNone:
      break;
  }
}

// The new language is queued as an action instead of being set here, so it takes effect at the
// start of a frame and is recorded like other input. An unusable or unchanged code queues nothing.
void DesktopSession::localeChanged() {
  const std::string code = preferredLanguage();
  if (code.empty() || code == platform_.deviceLanguage()) return;
  headless::SetAction set;
  set.device_lang = code;
  gathered_.push_back(set);
}

void DesktopSession::apply(const headless::ScriptAction& action) {
  if (recorder_) recorder_->add(next_frame_, action);
  std::visit(
      [this](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, headless::TouchAction> ||
                      std::is_same_v<A, headless::KeyAction> ||
                      std::is_same_v<A, headless::SetAction>) {
          platform_.apply(a);
        } else if constexpr (std::is_same_v<A, headless::NotifyAction>) {
          platform_.notify(a.notification);
        } else if constexpr (std::is_same_v<A, headless::DumpAction>) {
          // The dump shows the state before this frame's world step, with the actions applied so
          // far.
          platform_.trace().write(next_frame_, "state", game::dumpState(*app_));
        } else if constexpr (std::is_same_v<A, headless::QuitAction>) {
          quit_ = true;
        } else {
          // Screenshots wait in shots_ until the world has stepped, so that they show this frame's
          // picture.
          shots_.push_back(a);
        }
      },
      action);
}

void DesktopSession::step() {
  platform_.beginFrame(next_frame_);
  for (const headless::ScriptAction& a : gathered_) apply(a);
  gathered_.clear();
  const std::vector<headless::ScriptStep>& steps = options_.script.steps;
  // Steps must be in ascending frame order: one for a frame already past would never match and
  // would hold up those behind it. With steps at frames 3, 3 and 7, frame 3 applies two and
  // next_step_ then waits at the third until frame 7.
  for (; next_step_ < steps.size() && steps[next_step_].frame == next_frame_; ++next_step_)
    apply(steps[next_step_].action);

  app_->world.step();
  // Pixels are read before present, as a window's back buffer need not survive being shown.
  for (const headless::ScreenshotAction& shot : shots_) takeScreenshot(shot);
  shots_.clear();
  platform_.window().present();
  if (recorder_) recorder_->endFrame();
  ++next_frame_;
}

void DesktopSession::takeScreenshot(const headless::ScreenshotAction& shot) {
  headless::traceScreenshot(platform_.trace(), next_frame_, shot);
  PixelBuffer pixels;
  if (!platform_.renderer().readPixels(DrawTarget::kWindow, pixels))
    platform_.window().readPixels(pixels);
  std::string error;
  if (!writePng(pixels, shot.file, error))
    err_ << "tinytunes: screenshot " << shot.file << ": " << error << '\n';
}

bool DesktopSession::ended() const {
  if (quit_ || app_->world.quitRequested()) return true;
  // With frames set to 3, the session ends once next_frame_ is 3, so frame 2 is the last to run.
  return options_.frames && next_frame_ >= *options_.frames;
}

void DesktopSession::finish() {
  // next_frame_ is already one past the last frame run. If none ran there is no last frame, and
  // the subtraction would give the recorder a huge number.
  if (recorder_ && next_frame_ > 0) recorder_->finish(next_frame_ - 1);
}

}  // namespace tt::sdl
