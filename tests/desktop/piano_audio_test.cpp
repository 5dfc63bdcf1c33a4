// The windowed build end to end: an X pointer press on a piano key, through
// SDL and the game, into the mixer and out of SDL's disk audio device, where
// the key's note is found by its pitch.
#include "app/run_window.h"
#include "game/base/app.h"
#include "game/music/piano_note.h"
#include "game/music/play_button.h"
#include "game/music/record_button.h"
#include "game/music/sequencer.h"
#include "tests/desktop/desktop_fixture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <numeric>
#include <random>
#include <thread>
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The first sample from `from` on above the silence floor; s.size() if none.
size_t onsetAfter(const std::vector<float>& s, size_t from) {
  while (from < s.size() && std::fabs(s[from]) < 1e-3f) ++from;
  return from;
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
  SoundId note(int key) {
    return session_->world().sounds().find(game::kPianoKeys[static_cast<size_t>(key)].sound);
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

// Presses at seeded random moments while the program's own frame loop runs,
// each to its note in the device's output. A press waits for the next
// frame's input (half a frame on average), the key sounds one frame later
// (its trigger timer), and the mixer starts it at its next buffer: the
// median stays within 1.5 frames, one buffer and the device's own delay,
// measured here as the same notes played straight on the mixer (its mean). Each note
// starts on silence (the test stops every voice a few frames before), so its
// onset is its first sample above the floor.
TEST_F(PianoAudioTest, PressesThroughTheLoopSoundWithinAFrameAndAHalf) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  constexpr int kPresses = 16;
  constexpr int kDirect = 16;
  constexpr int kSpacing = 7;  // frames from press to press
  constexpr double kFrameS = 1.0 / 30;
  constexpr double kBufferS = 256.0 / kRate;
  constexpr int kOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};
  const auto seconds = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  std::mt19937 rng(27);
  World& w = session_->world();
  Audio& audio = session_->platform().audio();

  // The device's own delay: notes played on the mixer at random moments.
  const Clock::time_point measure_from = Clock::now();
  const size_t frames_from = framesIn(wav_);
  std::vector<size_t> direct_at;
  std::uniform_int_distribution<int> gap_ms(30, 70);
  for (int i = 0; i < kDirect; ++i) {
    audio.stopAll();
    std::this_thread::sleep_for(milliseconds(gap_ms(rng)));
    const SoundId id = note(kOrder[i % 8]);
    direct_at.push_back(framesIn(wav_));
    audio.play(id, w.sounds().get(id), 0, false);
    std::this_thread::sleep_for(milliseconds(60));  // heard before the next stop
  }

  // The presses: a frame's phases shared out among them in a seeded order,
  // so the median does not hang on where a few happen to fall.
  struct Press {
    Clock::time_point at;
    int x = 0, y = 0;  // on the root window
    size_t output_at = 0;
  };
  std::vector<int> phase(kPresses);
  std::iota(phase.begin(), phase.end(), 0);
  std::shuffle(phase.begin(), phase.end(), rng);
  std::uniform_real_distribution<double> within(0, 1);
  const Clock::time_point first = Clock::now() + milliseconds(200);
  std::vector<Press> presses(kPresses);
  for (int i = 0; i < kPresses; ++i) {
    Press& p = presses[static_cast<size_t>(i)];
    const double phase_s = (phase[static_cast<size_t>(i)] + within(rng)) / kPresses * kFrameS;
    p.at = first + seconds(i * kSpacing * kFrameS + phase_s);
    const Entity& e = key(kOrder[i % 8]);
    ::Window child = 0;
    XTranslateCoordinates(display_, xwindow_, DefaultRootWindow(display_), static_cast<int>(e.x),
                          static_cast<int>(e.y), &p.x, &p.y, &child);
  }
  // Asked of the game thread at its next frame's start: every voice
  // stopped, so the next press's note starts on silence.
  std::atomic<bool> quiet{false};
  std::function<void()> game_start = w.on_frame_start;
  w.on_frame_start = [&] {
    if (game_start) game_start();
    if (quiet.exchange(false)) audio.stopAll();
  };
  const std::string display_name = DisplayString(display_);
  std::thread presser([&] {
    Display* d = XOpenDisplay(display_name.c_str());
    if (!d) return;
    for (Press& p : presses) {
      std::this_thread::sleep_until(p.at - milliseconds(110));
      quiet = true;
      std::this_thread::sleep_until(p.at - milliseconds(60));
      XTestFakeMotionEvent(d, -1, p.x, p.y, CurrentTime);
      XFlush(d);
      std::this_thread::sleep_until(p.at);
      p.output_at = framesIn(wav_);
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XFlush(d);
      std::this_thread::sleep_until(p.at + milliseconds(100));
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      XFlush(d);
    }
    XCloseDisplay(d);
  });
  options_.frames = session_->nextFrame() + kPresses * kSpacing + 15;
  app::runLoop(*session_, options_, app::TraceOutput{}, std::cout, Clock::now());
  presser.join();
  w.on_frame_start = game_start;
  const double wall_s = std::chrono::duration<double>(Clock::now() - measure_from).count();
  const double rate = static_cast<double>(framesIn(wav_) - frames_from) / wall_s;
  session_.reset();
  const std::vector<float> s = monoOf(wav_);

  // Latencies in seconds of the device's own clock, as it played.
  const size_t span = kRate / 4;  // a note is looked for 250 ms past its cause
  auto latencies = [&](const std::vector<size_t>& from, const char* what) {
    std::vector<double> out;
    for (size_t i = 0; i < from.size(); ++i) {
      const size_t onset = onsetAfter(s, from[i]);
      EXPECT_LT(onset, from[i] + span) << what << " " << i << ": its note not found";
      out.push_back(static_cast<double>(onset - from[i]) / rate);
    }
    return out;
  };
  std::vector<size_t> pressed_at;
  for (const Press& p : presses) pressed_at.push_back(p.output_at);
  ASSERT_TRUE(std::all_of(pressed_at.begin(), pressed_at.end(), [](size_t at) { return at > 0; }));
  const std::vector<double> direct = latencies(direct_at, "direct");
  const std::vector<double> pressed = latencies(pressed_at, "press");
  // The device's delay comes in whole buffers (it writes its file in
  // blocks), so its mean is steadier than its median.
  const double device = std::accumulate(direct.begin(), direct.end(), 0.0) / kDirect;
  const double press = median(pressed);
  const double bound = 1.5 * kFrameS + kBufferS + device;
  std::cout << "device rate " << rate << " Hz; device delay mean " << 1000 * device
            << " ms; press to output median " << 1000 * press << " ms (bound " << 1000 * bound
            << " ms); presses:";
  for (double l : pressed) std::cout << " " << static_cast<int>(1000 * l);
  std::cout << "; direct:";
  for (double l : direct) std::cout << " " << static_cast<int>(1000 * l);
  std::cout << "\n";
  RecordProperty("press_to_output_median_ms", std::to_string(1000 * press));
  RecordProperty("device_delay_mean_ms", std::to_string(1000 * device));
  EXPECT_LE(press, bound);
}

}  // namespace
}  // namespace tt::sdl
