/*
 * Runs one game in an SDL window, a frame at a time. boot comes before the first step; after that
 * pollEvents turns SDL events into actions, which wait in gathered_, and controls, which act at
 * once, and step hands the waiting actions to the frame driver. ended tells the loop when to stop,
 * and finish closes the recording.
 */
#include "app/desktop_session.h"

#include "app/game_on_platform.h"
#include "platform/sdl/window.h"

#include <SDL.h>

#include <cctype>
#include <string>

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
  // SDL hands over ownership of the list, so the code is copied out before the free. Only the
  // first entry counts; a three-letter code such as "fil" gives "".
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string code;
  if (locales && locales[0].language) code = locales[0].language;
  SDL_free(locales);
  if (code.size() != 2) return {};
  for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return platform::isLanguageCode(code) ? code : std::string();
}

}  // namespace

// Keeps a reference to options and gives the driver a pointer to its script, so options must
// outlive the session. The members are built in declaration order: the game needs the platform,
// and the driver needs both.
DesktopSession::DesktopSession(const platform::RunOptions& options, sdl::Window& window,
                               std::ostream& err, sdl::Recorder* recorder, bool sound)
    : options_(options),
      recorder_(recorder),
      platform_(desktopOptions(options, sound), window, err),
      app_(buildGame(platform_, Packs::kClient, Keepsakes::kUserFolder)),
      driver_(platform_, app_->world, stateDumpOf(*app_)) {
  driver_.setScript(&options.script);
  driver_.setObserver(recorder);
}

void DesktopSession::boot() {
  // The built-in images are registered: into shared textures before the
  // first frame.
  platform_.renderer().packImages();
  app_->boot();
}

// Read anew for each event, so a resize counts at once. Pixels and points differ on high-density
// displays.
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
      // The flag makes repeated background events pause the audio only once.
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
    case sdl::Control::kExposed:
      platform_.redrawWindow();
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

void DesktopSession::step() {
  driver_.step([this] {
    for (const platform::ScriptAction& a : gathered_) driver_.apply(a);
    // Cleared so that no action is applied again in the next frame.
    gathered_.clear();
  });
}

bool DesktopSession::ended() const {
  if (quit_ || driver_.quitApplied() || app_->world.quitRequested()) return true;
  // With --frames 3 this turns true once frames 0, 1 and 2 have run.
  return options_.frames && driver_.nextFrame() >= *options_.frames;
}

void DesktopSession::finish() {
  // Frame numbers are unsigned, so with no frame run the subtraction would wrap.
  if (recorder_ && driver_.nextFrame() > 0) recorder_->finish(driver_.nextFrame() - 1);
}

}  // namespace tt::app
