#include "platform/sdl/sdl_platform.h"

#include "platform/common/recording_mixer.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl/clear_renderer.h"
#include "platform/sdl/desktop_audio.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/text/font_text_renderer.h"

#include <SDL.h>

#include <array>
#include <string>

namespace tt::sdl {
namespace {

// The GL ES 2 renderer, drawing only what changed into a picture it keeps
// (a window's back buffer is not kept after it is shown). Its shaders are
// built at the first draw; onBeginFrame puts the clearing stand-in in its
// place when they cannot be.
std::unique_ptr<Renderer> makeRenderer() {
  gl::GlOptions options;
  options.keep_picture = true;
  return std::make_unique<gl::GlRenderer>(options);
}

std::unique_ptr<Audio> makeAudio(bool sound, const platform::AssetFolder& assets,
                                 const std::filesystem::path& data_dir, platform::Trace& trace,
                                 const uint64_t& frame) {
  if (!sound) return std::make_unique<platform::RecordingMixer>(trace, frame);
  audio::MixerConfig config;
#ifdef __EMSCRIPTEN__
  config.feeder_thread = false;  // no threads in the page: fed in onBeginFrame
#endif
  config.read_asset = [&assets](std::string_view path) { return assets.readAsset(path); };
  // Streams are read on the mixer's feeder thread: a reader of its own.
  auto files = std::make_shared<platform::DiskFiles>(data_dir);
  config.read_file = [files](std::string_view path) { return files->read(path); };
  return std::make_unique<DesktopAudio>(std::move(config), trace, frame);
}

}  // namespace

SdlPlatform::SdlPlatform(DesktopOptions options, Window& window, std::ostream& err)
    : CorePlatform(std::move(options.config)),
      scripted_(options.scripted),
      debug_to_stderr_(options.debug_to_stderr),
      window_(window),
      err_(err),
      renderer_(makeRenderer()),
      audio_(makeAudio(options.sound, assets(), config().data_dir, trace(), frameRef())),
      device_audio_(dynamic_cast<DesktopAudio*>(audio_.get())),
      gl_(dynamic_cast<gl::GlRenderer*>(renderer_.get())),
      text_(std::make_unique<text::FontTextRenderer>((assets().root() / "fonts").string())) {
  if (gl_) gl_->setWindowKeepsPicture(window_.keepsPicture());
  // Saves sync on a thread of their own: a first start makes six before its
  // first frame, each waiting twice for the disk (3 to 4 ms in all).
  disk().syncBehind();
  onBeginFrame();
  // The scale is chosen once, for the window's size at the start (shown as
  // it is, never turned).
  int w = 0, h = 0;
  windowSize(w, h);
  choosePictureScale(platform::pixelsPerUnit(w, h));
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::onBeginFrame() {
  if (gl_ && gl_->failed()) {
    err_ << "tinytunes: the renderer cannot start (" << gl_->errors()
         << "); the window shows only colours\n";
    gl_ = nullptr;
    renderer_ = std::make_unique<ClearRenderer>();
  }
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  setWindowSize(w, h);
  if (device_audio_) device_audio_->pumpOutput();
#ifdef __EMSCRIPTEN__
  if (device_audio_) device_audio_->feedStreams();
#endif
}

void SdlPlatform::pauseAudio() {
  audio_->pauseAll();
}

void SdlPlatform::resumeAudio() {
  audio_->resumeAll();
}

void SdlPlatform::redrawWindow() {
  if (gl_) gl_->redrawNextFrame();
}

void SdlPlatform::screenshot(const platform::ScreenshotAction& shot) {
  CorePlatform::screenshot(shot);
  PixelBuffer pixels;
  if (!renderer_->readPixels(DrawTarget::kWindow, pixels)) window_.readPixels(pixels);
  std::string error;
  if (!writePng(pixels, shot.file, error))
    err_ << "tinytunes: screenshot " << shot.file << ": " << error << '\n';
}

void SdlPlatform::present() {
  // A frame not drawn again: the window keeps showing the last picture.
  if (renderer_->stats().unchanged) return;
  if (!gl_) return window_.present();
  // A window of a new size is swapped whole once: a copy out of the back
  // buffer would read one still of the old size (Mesa's X11 buffers follow
  // only at a swap). The next frame is drawn anew on the swapped buffer.
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  if (w != presented_w_ || h != presented_h_) {
    presented_w_ = w;
    presented_h_ = h;
    window_.present();
    gl_->redrawNextFrame();
    return;
  }
  static_assert(kPresentBoxes >= gl::Damage::kMaxBoxes + 1);
  std::array<WindowBox, kPresentBoxes> boxes;
  const std::span<const gl::PixelBox> drawn = gl_->presentBoxes();
  const size_t n = std::min(drawn.size(), boxes.size());
  for (size_t i = 0; i < n; ++i) boxes[i] = {drawn[i].x0, drawn[i].y0, drawn[i].x1, drawn[i].y1};
  window_.present(std::span(boxes.data(), n));
}

void SdlPlatform::onPowerSaving(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void SdlPlatform::onDebugLine(std::string_view text) {
  if (debug_to_stderr_) err_ << text << '\n';
}

void SdlPlatform::onMessageBox(std::string_view text) {
  // A box waits for a person: never in a scripted run.
  const std::string message(text);
  if (scripted_ || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tinytunes",
                                            message.c_str(), window_.sdl()) != 0)
    err_ << "tinytunes: message: " << message << '\n';
}

void SdlPlatform::onOpenUrl(std::string_view url) {
  if (scripted_) return;  // a scripted run opens nothing on the desktop
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0)
    err_ << "tinytunes: cannot open " << address << ": " << SDL_GetError() << '\n';
}

}  // namespace tt::sdl
