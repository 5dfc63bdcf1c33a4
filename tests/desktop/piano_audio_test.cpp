// The windowed build end to end: an X pointer press on a piano key, through
// SDL and the game, into the mixer and out of SDL's disk audio device, where
// the key's note is found by its pitch.
#include "game/base/app.h"
#include "game/music/piano_note.h"
#include "game/music/play_button.h"
#include "game/music/record_button.h"
#include "game/music/sequencer.h"
#include "tests/desktop/desktop_fixture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

namespace tt::sdl {
namespace {

constexpr int kRate = 48000;  // the mixer's rate; the device is opened as float32 stereo
constexpr size_t kFrameAudio = kRate / 30;  // output frames per game frame at 30 fps

// Power of `hz` in mono `s` (Goertzel).
double powerAt(const std::vector<float>& s, size_t from, size_t n, double hz) {
  const double k = 2 * std::cos(2 * std::numbers::pi * hz / kRate);
  double a = 0, b = 0;
  for (size_t i = from; i < from + n && i < s.size(); ++i) {
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - k * a * b;
}

std::vector<float> monoOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> lr;
  float f[2];
  while (in.read(reinterpret_cast<char*>(f), sizeof f)) lr.push_back((f[0] + f[1]) / 2);
  return lr;
}

size_t framesIn(const std::filesystem::path& file) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  return ec ? 0 : static_cast<size_t>(bytes / (2 * sizeof(float)));
}

class PianoAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wav_ = audio_dir_.path() / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", wav_.c_str(), 1);
    options_ = pinnedOptions(data_.path());
    options_.config.window_w = 1024;
    options_.config.window_h = 575;
    std::string error;
    WindowOptions wo;
    wo.width = 1024;
    wo.height = 575;
    window_ = Window::open(wo, error);  // shown: the fake pointer reaches only a mapped window
    if (!window_) GTEST_SKIP() << "no display: " << error;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_->sdl(), &info) || info.subsystem != SDL_SYSWM_X11)
      GTEST_SKIP() << "not an X window";
    int ev = 0, er = 0, major = 0, minor = 0;
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    if (!XTestQueryExtension(display_, &ev, &er, &major, &minor)) GTEST_SKIP() << "no XTest";
    session_ = std::make_unique<app::DesktopSession>(options_, *window_, err_, nullptr, true);
    session_->boot();
    if (!std::filesystem::exists(wav_)) GTEST_SKIP() << "no disk audio driver";
    World& w = session_->world();
    for (int i = 0; i < 600 && w.screen() != session_->app().ids.rm_menu; ++i) frame();
    w.gotoScreen(session_->app().ids.firstRoom);
    for (int i = 0; i < 600 && w.screen() != session_->app().ids.firstRoom; ++i) frame();
    for (int i = 0; i < 60; ++i) frame();  // the room's entrance settles
    ASSERT_EQ(w.screen(), session_->app().ids.firstRoom);
  }
  void TearDown() override {
    session_.reset();
    window_.reset();
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  void frame() {
    session_->pollEvents();
    session_->step();
  }
  // A press and release at drawable pixel (x, y) by the X server's fake
  // pointer; XSync makes the events queued on SDL's own connection before
  // the frame polls them.
  void click(float x, float y) {
    int rx = 0, ry = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, xwindow_, DefaultRootWindow(display_), static_cast<int>(x),
                          static_cast<int>(y), &rx, &ry, &child);
    XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    frame();
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    frame();
  }
  // `n` game frames paced by the device's clock, one per 1/30 s of output
  // written: the device's own thread paces the file, so this waits on it,
  // bounded, as the real loop waits on its clock.
  void paced(int n) {
    const Uint64 give_up = SDL_GetTicks64() + 10000;
    for (int i = 0; i < n; ++i) {
      const size_t goal = framesIn(wav_) + kFrameAudio;
      while (framesIn(wav_) < goal && SDL_GetTicks64() < give_up) continue;
      frame();
    }
  }
  void clickOn(const Entity* e) {
    ASSERT_NE(e, nullptr);
    click(e->x, e->y);
  }
  template <class T>
  const Entity* button() {
    World& w = session_->world();
    return w.first(w.types().idOf<T>());
  }
  const Entity& key(int k) {
    World& w = session_->world();
    const Entity* e = w.first(w.types().find(game::kPianoKeys[static_cast<size_t>(k)].button));
    EXPECT_NE(e, nullptr);
    return *e;
  }

  testing::TempDir data_{"tt-desktop-data"};
  testing::TempDir audio_dir_{"tt-desktop-audio"};
  std::filesystem::path wav_;
  platform::RunOptions options_;
  std::ostringstream err_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<app::DesktopSession> session_;
  Display* display_ = nullptr;
  ::Window xwindow_ = 0;
};

// Equal-tempered pitches of the keys, C4 to C5.
constexpr double kPitch[8] = {261.63, 293.66, 329.63, 349.23, 392.00, 440.00, 493.88, 523.25};

TEST_F(PianoAudioTest, AClickedKeySoundsItsPitchSoonAfter) {
  const int k = 5;  // la, A4
  paced(3);
  const size_t pressed_at = framesIn(wav_);
  clickOn(&key(k));
  paced(30);
  session_.reset();  // closes the device: the file is complete
  const std::vector<float> s = monoOf(wav_);
  ASSERT_GT(s.size(), pressed_at + kRate / 2);

  // Onset: the first sample past the press above the silence floor.
  size_t onset = pressed_at;
  while (onset < s.size() && std::fabs(s[onset]) < 1e-3f) ++onset;
  ASSERT_LT(onset, s.size()) << "silence after the press";
  const double ms = 1000.0 * static_cast<double>(onset - pressed_at) / kRate;
  RecordProperty("press_to_output_ms", std::to_string(ms));
  std::cout << "press to output: " << ms << " ms\n";

  const size_t n = kRate / 5;  // 200 ms: ~2.5 Hz bins, well apart from the neighbours
  const double own = powerAt(s, onset, n, kPitch[k]);
  for (int other : {k - 1, k + 1})
    EXPECT_GT(own, 4 * powerAt(s, onset, n, kPitch[other])) << "vs key " << other;
}

// Record, a key, stop, play: the key's note comes out of the device again,
// after the play press.
TEST_F(PianoAudioTest, ARecordedKeyIsHeardAgainOnReplay) {
  const int k = 2;  // mi, E4
  const game::App& app = session_->app();
  clickOn(button<game::recordButton>());
  paced(25);
  ASSERT_TRUE(game::isRecording(app));
  clickOn(&key(k));
  paced(30);
  clickOn(button<game::recordButton>());
  paced(40);
  ASSERT_FALSE(game::isRecording(app));
  const size_t replay_at = framesIn(wav_);
  clickOn(button<game::playButton>());
  paced(20);
  EXPECT_TRUE(game::isReplay(app));
  paced(60);
  session_.reset();
  const std::vector<float> s = monoOf(wav_);

  // Some 200 ms window after the play press where the key's pitch stands
  // well above its neighbours' and above the noise floor.
  const size_t n = kRate / 5;
  bool heard = false;
  for (size_t at = replay_at; at + n <= s.size() && !heard; at += kRate / 50) {
    const double own = powerAt(s, at, n, kPitch[k]);
    heard = own > 1e-2 && own > 4 * powerAt(s, at, n, kPitch[k - 1]) &&
            own > 4 * powerAt(s, at, n, kPitch[k + 1]);
  }
  EXPECT_TRUE(heard);
}

}  // namespace
}  // namespace tt::sdl
