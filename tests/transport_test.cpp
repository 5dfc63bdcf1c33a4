#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/btn_home.h"
#include "game/music/note_button.h"
#include "game/music/play_button.h"
#include "game/music/record_button.h"
#include "game/music/sequencer.h"
#include "game/music/sound_controller.h"
#include "game/music/third_room_controller.h"
#include "game/music/transport_button.h"
#include "game/music/win_end.h"
#include "game/services/mediation.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tt {
namespace {

using game::App;

// The state a transport test watches, at the end of one frame.
struct Look {
  int frame = 0;  // the button's frame index
  float scale = 1;
  bool recording = false, replay = false, paused = false;
};

// One booted session settled on a music screen.
class Room {
 public:
  explicit Room(int window_w = 1024, int window_h = 575) {
    platform::RunConfig c;
    c.system = SystemKind::kWindows;
    c.window_w = window_w;
    c.window_h = window_h;
    c.data_dir = dir_.path();
    session_ = std::make_unique<app::Session>(c);
    session_->platform().trace().setKeep(true);
    testing::bootToMenu(*session_);
    enter(app().ids.firstRoom);
  }

  App& app() { return session_->app(); }
  World& world() { return session_->world(); }
  game::Globals& g() { return app().g; }
  app::Session& session() { return *session_; }

  void enter(ScreenId room) { EXPECT_TRUE(testing::moveTo(*session_, room)); }

  template <class T>
  T* button() {
    return static_cast<T*>(world().first(world().types().idOf<T>()));
  }

  // Pointer `k` goes down on (or lifts from) `e`, in one frame; returns that
  // frame's number.
  uint64_t touch(const Entity* e, bool down, int k = 0) {
    const float x = e->x, y = e->y;
    session_->step([&](headless::HeadlessPlatform& p) { p.touch(k, x, y, down); });
    return world().frameNumber() - 1;
  }
  uint64_t tap(const Entity* e, int k = 0) {
    touch(e, true, k);
    return touch(e, false, k);
  }

  // Steps until frame `last` (counted from `origin`) has run, appending
  // each frame's look of `e` to `looks`, indexed by that count.
  void watch(const Entity* e, uint64_t origin, int last, std::vector<Look>& looks) {
    for (;;) {
      const auto done = static_cast<int>(world().frameNumber() - 1 - origin);
      if (done >= 0) {
        looks.resize(static_cast<size_t>(done) + 1);
        looks[static_cast<size_t>(done)] = lookOf(*e);
      }
      if (done >= last) return;
      session_->step();
    }
  }
  Look lookOf(const Entity& e) {
    return {e.frameIndex(), e.xscale, game::isRecording(app()), game::isReplay(app()),
            g().pausedReplay};
  }

  int logged(std::string_view line) {
    const auto& lines = session_->platform().debugLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  bool tunePlaying() {
    return session_->platform().mixer().isSoundPlaying(world().sounds().find("snd_noteSound"));
  }
  // The sequencer's schedule; a test without one fails (gtest reports the
  // exception) instead of reading through a null pointer.
  Schedule& schedule() {
    const game::soundController* sc = game::findSoundController(app());
    Schedule* s = sc ? world().scheduleOf(sc->id()) : nullptr;
    if (!s) throw std::logic_error("missing: the sequencer schedule");
    return *s;
  }
  // A recording made on the current screen with notes at `steps`.
  void record(const std::vector<int>& steps) {
    game::startRecord(app());
    for (const int s : steps) {
      schedule().position = s;
      game::recordNote(app(), 2);
    }
    game::stopRecord(app());
  }

 private:
  testing::TempDir dir_{"tt-transport"};
  std::unique_ptr<app::Session> session_;
};

struct Expect {
  int at;  // frames after the press or release
  int frame;
  float scale;
  bool recording;
};

void expectLooks(const std::vector<Look>& looks, const std::vector<Expect>& expected,
                 std::string_view what) {
  for (const Expect& e : expected) {
    ASSERT_LT(static_cast<size_t>(e.at), looks.size()) << what;
    const Look& l = looks[static_cast<size_t>(e.at)];
    EXPECT_EQ(l.frame, e.frame) << what << " at +" << e.at;
    EXPECT_NEAR(l.scale, e.scale, 1e-3) << what << " at +" << e.at;
    EXPECT_EQ(l.recording, e.recording) << what << " at +" << e.at;
  }
}

// Frames counted from the press: the start path's turn at +7, full size at
// +14 and recording from +19; the stop path small until +11, full size at
// +18 and stopped at +23. Through pointer 0 (which the platform also
// delivers) and a secondary pointer, one press sounds once.
TEST(TransportTest, RecordButtonStartsAndStopsOnItsFrames) {
  for (const int pointer : {0, 3}) {
    Room room;
    auto* rec = room.button<game::recordButton>();
    ASSERT_NE(rec, nullptr);
    const std::string what = "pointer " + std::to_string(pointer);
    const uint64_t press = room.touch(rec, true, pointer);
    EXPECT_EQ(room.session().platform().mixer().playing().size(), 1u) << what;
    room.touch(rec, false, pointer);
    std::vector<Look> looks;
    room.watch(rec, press, 20, looks);
    expectLooks(looks,
                {{0, 0, 1, false},
                 {1, 0, 0.95f, false},
                 {6, 0, 0.7f, false},
                 {7, 1, 0.7f, false},
                 {8, 1, 0.75f, false},
                 {13, 1, 1, false},
                 {14, 3, 1, false},
                 {18, 3, 1, false},
                 {19, 2, 1, true}},
                what + " start");
    EXPECT_EQ(room.g().recordedRoom, room.app().ids.firstRoom);

    const uint64_t stop = room.touch(rec, true, pointer);
    room.touch(rec, false, pointer);
    looks.clear();
    room.watch(rec, stop, 24, looks);
    expectLooks(looks,
                {{6, 2, 0.7f, true},
                 {7, 3, 0.7f, true},
                 {11, 3, 0.7f, true},
                 {12, 3, 0.75f, true},
                 {17, 3, 1, true},
                 {18, 1, 1, true},
                 {22, 1, 1, true},
                 {23, 0, 1, false}},
                what + " stop");
    EXPECT_EQ(room.logged("Запись остановлена"), 1) << what;
  }
}

// A recording left to run ends at step 900 and the button shows idle
// without a squeeze.
TEST(TransportTest, RecordingThatRunsOutReturnsTheButtonToIdle) {
  Room room;
  auto* rec = room.button<game::recordButton>();
  room.tap(rec);
  room.session().steps(19);
  ASSERT_EQ(rec->frameIndex(), 2);
  for (int i = 0; i < game::kRecordSteps + 5 && game::isRecording(room.app()); ++i)
    room.session().step();
  EXPECT_FALSE(game::isRecording(room.app()));
  EXPECT_EQ(rec->frameIndex(), 0);
  EXPECT_FLOAT_EQ(rec->xscale, 1);
}

// Nothing to replay here: no recording, or one made on another screen. The
// button turns to frame 1, decides at +14, squeezes back to frame 0 and
// nothing plays.
TEST(TransportTest, PlayWithNothingToReplayHereSpringsBack) {
  struct Case {
    const char* name;
    bool other_screen;
  };
  for (const Case c : {Case{"no recording", false}, Case{"from the cats screen", true}}) {
    Room room;
    if (c.other_screen) {
      room.enter(room.app().ids.secondRoom);
      room.record({40});
      room.enter(room.app().ids.firstRoom);
      ASSERT_TRUE(game::isReplayExists(room.app()));
    }
    auto* play = room.button<game::playButton>();
    room.touch(play, true);
    const uint64_t release = room.touch(play, false);
    std::vector<Look> looks;
    room.watch(play, release, 40, looks);
    expectLooks(looks,
                {{6, 0, 0.7f, false},
                 {7, 1, 0.7f, false},
                 {14, 1, 1, false},
                 {20, 1, 0.7f, false},
                 {21, 0, 0.7f, false},
                 {28, 0, 1, false},
                 {40, 0, 1, false}},
                c.name);
    EXPECT_TRUE(std::none_of(looks.begin(), looks.end(), [](const Look& l) { return l.replay; }))
        << c.name;
  }
}

// Play while recording stops the recording (the record button shows idle at
// once) and replays it in the same frame; the replay ends right after its
// last note and the play button squeezes back to frame 0.
TEST(TransportTest, PlayWhileRecordingReplaysTheNewRecording) {
  Room room;
  auto* rec = room.button<game::recordButton>();
  auto* play = room.button<game::playButton>();
  room.tap(rec);
  room.session().steps(19);
  ASSERT_TRUE(game::isRecording(room.app()));
  room.session().steps(10);
  game::recordNote(room.app(), 4);
  room.touch(play, true);
  const uint64_t release = room.touch(play, false);
  std::vector<Look> looks;
  room.watch(play, release, 14, looks);
  EXPECT_TRUE(looks[13].recording);
  EXPECT_FALSE(looks[14].recording);
  EXPECT_TRUE(looks[14].replay);
  EXPECT_EQ(looks[14].frame, 1);
  EXPECT_EQ(rec->frameIndex(), 0);
  EXPECT_EQ(room.g().soundSequence.size(), 4u);
  EXPECT_EQ(room.g().soundSequence.back(), '4');

  for (int i = 0; i < 100 && game::isReplay(room.app()); ++i) room.session().step();
  ASSERT_FALSE(game::isReplay(room.app()));
  room.session().steps(14);
  EXPECT_EQ(play->frameIndex(), 0);
  EXPECT_FLOAT_EQ(play->xscale, 1);
  EXPECT_FALSE(game::isReplay(room.app()));
}

// Play, play again: paused in frame 0 with the position held; a third
// release continues from there.
TEST(TransportTest, PlayButtonPausesAndContinues) {
  Room room;
  room.record({300});
  auto* play = room.button<game::playButton>();
  room.tap(play);
  room.session().steps(14);
  ASSERT_TRUE(game::isReplay(room.app()));
  ASSERT_EQ(play->frameIndex(), 1);

  room.tap(play);
  room.session().steps(14);
  EXPECT_TRUE(room.g().pausedReplay);
  EXPECT_EQ(play->frameIndex(), 0);
  const double held = room.schedule().position;
  room.session().steps(10);
  EXPECT_EQ(room.schedule().position, held);
  EXPECT_EQ(room.logged("Реплей приостановлен"), 1);

  room.tap(play);
  room.session().steps(15);
  EXPECT_FALSE(room.g().pausedReplay);
  EXPECT_TRUE(game::isReplay(room.app()));
  EXPECT_EQ(play->frameIndex(), 1);
  EXPECT_GT(room.schedule().position, held);
  EXPECT_EQ(room.logged("Реплей возобновлен"), 1);
}

// Record while a replay runs or is paused: the replay stops first (speed
// back to 1, not paused), then recording starts; a running replay's play
// button squeezes back to frame 0.
TEST(TransportTest, RecordButtonStopsAReplayBeforeRecording) {
  for (const bool paused : {false, true}) {
    const char* what = paused ? "paused" : "running";
    Room room;
    room.record({300});
    auto* play = room.button<game::playButton>();
    auto* rec = room.button<game::recordButton>();
    room.tap(play);
    room.session().steps(14);
    if (paused) {
      room.tap(play);
      room.session().steps(14);
      ASSERT_TRUE(room.g().pausedReplay) << what;
    }
    const uint64_t press = room.touch(rec, true);
    room.touch(rec, false);
    std::vector<Look> looks;
    room.watch(rec, press, 19, looks);
    EXPECT_TRUE(looks[18].replay) << what;
    EXPECT_FALSE(looks[19].replay) << what;
    EXPECT_FALSE(looks[19].paused) << what;
    EXPECT_TRUE(looks[19].recording) << what;
    EXPECT_EQ(room.schedule().speed, 1) << what;
    EXPECT_EQ(room.schedule().position, 0) << what;
    room.session().steps(14);
    EXPECT_EQ(play->frameIndex(), 0) << what;
    EXPECT_FALSE(game::isReplay(room.app())) << what;
  }
}

// The tune plays once, not looping, at priority 0, also with the sound and
// music switches off; a second release stops it, playing it out returns the
// switch to off, and leaving the screen stops it.
TEST(TransportTest, NoteButtonSwitchesTheBackgroundTune) {
  enum class End { kRelease, kPlayedOut, kLeave };
  for (const End end : {End::kRelease, End::kPlayedOut, End::kLeave}) {
    const std::string what = "end " + std::to_string(static_cast<int>(end));
    Room room;
    room.g().sound = room.g().music = 0;
    auto* note = room.button<game::noteButton>();
    room.touch(note, true);
    const uint64_t release = room.touch(note, false);
    std::vector<Look> looks;
    room.watch(note, release, 14, looks);
    EXPECT_EQ(looks[7].frame, 1) << what;
    ASSERT_TRUE(room.tunePlaying()) << what;
    EXPECT_TRUE(room.g().backgroundMusic) << what;
    const SoundId tune = room.world().sounds().find("snd_noteSound");
    for (const auto& v : room.session().platform().mixer().playing()) {
      if (v.sound != tune) continue;
      EXPECT_EQ(v.priority, 0) << what;
      EXPECT_FALSE(v.loop) << what;
    }
    const double seconds = room.world().sounds().get(tune).length_seconds;
    EXPECT_GE(seconds, 20) << what;
    EXPECT_LE(seconds, 40) << what;

    switch (end) {
      case End::kRelease:
        room.tap(note);
        room.session().steps(14);
        break;
      case End::kPlayedOut: {
        const int frames = static_cast<int>(std::lround(seconds * 30));
        room.session().steps(frames - 1);
        EXPECT_EQ(note->frameIndex(), 1) << what;
        room.session().steps(14);
        break;
      }
      case End::kLeave:
        room.enter(room.app().ids.secondRoom);
        note = room.button<game::noteButton>();
        break;
    }
    EXPECT_FALSE(room.tunePlaying()) << what;
    EXPECT_FALSE(room.g().backgroundMusic) << what;
    EXPECT_EQ(note->frameIndex(), 0) << what;
    EXPECT_FLOAT_EQ(note->xscale, 1) << what;
  }
}

// The buttons keep their distance to the right edge of the visible view,
// every frame, whatever the window's width.
TEST(TransportTest, ButtonsStayAtTheRightEdge) {
  for (const int width : {1024, 1300, 1440}) {
    Room room(width);
    room.session().step();
    const game::Globals& g = room.g();
    int seen = 0;
    room.world().forEach(room.world().types().idOf<game::transportButton>(), [&](Entity& e) {
      ++seen;
      EXPECT_NEAR(e.x, g.view_x + g.game_width - (1024 - e.xstart), 1e-3) << width;
      EXPECT_NEAR(e.y, e.ystart, 1e-3) << width;
      EXPECT_GT(e.x, g.view_x + g.game_width - 120) << width;
    });
    EXPECT_EQ(seen, 3) << width;
    if (width == 1440) {
      EXPECT_GT(room.g().game_width, 1024);
    }
  }
}

// Home, record, play and the tune switch stand as one column at every
// window shape: one x at the right edge, their layout spacing, the head as
// far from the top of the view as in the layout, and clear of the
// background's busy middle (x < 882 of the layout, which is x 1090 of the
// 1440-wide background).
TEST(TransportTest, TheColumnMovesAsOneGroupAtEveryShape) {
  const struct {
    int w, h;
  } shapes[] = {{1024, 575}, {2400, 1080}, {1024, 768}, {1000, 1000}, {3000, 1000}};
  for (const auto& shape : shapes) {
    Room room(shape.w, shape.h);
    for (ScreenId game::Ids::*screen :
         {&game::Ids::firstRoom, &game::Ids::secondRoom, &game::Ids::thirdRoom}) {
      if (screen != &game::Ids::firstRoom) room.enter(room.app().ids.*screen);
      room.session().step();
      SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " " +
                   std::string(room.app().screenName(room.app().screen())));
      const game::Globals& g = room.g();
      const Entity* column[] = {room.button<game::btnHome>(), room.button<game::recordButton>(),
                                room.button<game::playButton>(), room.button<game::noteButton>()};
      for (const Entity* e : column) ASSERT_NE(e, nullptr);
      const Entity& head = *column[0];
      EXPECT_NEAR(head.y - g.view_y, head.ystart, 1e-3) << "the head keeps its distance to the top";
      for (const Entity* e : column) {
        EXPECT_EQ(e->x, head.x) << e->typeInfo().name;
        EXPECT_NEAR(e->y - head.y, e->ystart - head.ystart, 1e-3)
            << e->typeInfo().name << ": spacing";
        const Entity::Box b = e->bbox();
        EXPECT_GE(b.left, 882) << e->typeInfo().name;
        EXPECT_LE(b.right, g.view_x + g.game_width + 1e-3) << e->typeInfo().name;
        EXPECT_LE(b.bottom, g.view_y + g.game_height) << e->typeInfo().name;
      }
    }
  }
}

// A second input in the middle of a squeeze changes nothing: the look
// frame by frame is that of a single input (frames from the first touch;
// the record button acts on the press, the others on the release).
TEST(TransportTest, InputDuringASqueezeIsAbsorbed) {
  struct Case {
    const char* name;
    TypeId (*type)(World&);
    int second;  // frames after the first touch
  };
  const Case cases[] = {
      {"record, shrinking", [](World& w) { return w.types().idOf<game::recordButton>(); }, 3},
      {"record, growing", [](World& w) { return w.types().idOf<game::recordButton>(); }, 9},
      {"play, shrinking", [](World& w) { return w.types().idOf<game::playButton>(); }, 3},
      {"play, growing", [](World& w) { return w.types().idOf<game::playButton>(); }, 10},
      {"note, shrinking", [](World& w) { return w.types().idOf<game::noteButton>(); }, 2},
      {"note, growing", [](World& w) { return w.types().idOf<game::noteButton>(); }, 11},
  };
  for (const Case& c : cases) {
    std::vector<Look> runs[2];
    for (int twice = 0; twice < 2; ++twice) {
      Room room;
      room.record({500});
      Entity* e = room.world().first(c.type(room.world()));
      ASSERT_NE(e, nullptr) << c.name;
      // Pointer 0 goes down at +0 and up at +1; pointer 1 the same at
      // `second` and the frame after.
      for (int at = 0; at <= 32; ++at) {
        const bool first = at <= 1, again = twice && (at == c.second || at == c.second + 1);
        const bool down = at == 0 || at == c.second;
        if (first || again) {
          room.touch(e, down, first ? 0 : 1);
        } else {
          room.session().step();
        }
        runs[twice].push_back(room.lookOf(*e));
      }
    }
    for (size_t i = 0; i < runs[0].size(); ++i) {
      EXPECT_EQ(runs[1][i].frame, runs[0][i].frame) << c.name << " +" << i;
      EXPECT_FLOAT_EQ(runs[1][i].scale, runs[0][i].scale) << c.name << " +" << i;
      EXPECT_EQ(runs[1][i].recording, runs[0][i].recording) << c.name << " +" << i;
      EXPECT_EQ(runs[1][i].replay, runs[0][i].replay) << c.name << " +" << i;
    }
  }
}

// The record button's guard leaves out timer 5: a press in the five frames
// before the stop runs a second stop squeeze, whose end stops once more.
TEST(TransportTest, PressBeforeTheStopLandsRunsASecondStop) {
  Room room;
  auto* rec = room.button<game::recordButton>();
  room.tap(rec);
  room.session().steps(19);
  const uint64_t stop = room.touch(rec, true);
  room.touch(rec, false);
  room.session().steps(static_cast<int>(stop + 20 - room.world().frameNumber()));
  ASSERT_EQ(rec->frameIndex(), 1);
  ASSERT_GT(rec->timerValue(5), 0);
  const uint64_t again = room.touch(rec, true);
  room.touch(rec, false);
  room.session().steps(static_cast<int>(stop + 24 - room.world().frameNumber()));
  EXPECT_EQ(rec->frameIndex(), 0);
  EXPECT_FALSE(game::isRecording(room.app()));
  EXPECT_EQ(room.logged("Запись остановлена"), 1);
  room.session().steps(static_cast<int>(again + 24 - room.world().frameNumber()));
  EXPECT_EQ(rec->frameIndex(), 0);
  EXPECT_EQ(room.logged("Запись остановлена"), 2);
  EXPECT_FALSE(game::isRecording(room.app()));
}

// The animals screen allows an interstitial a minute after it starts. With
// no interstitial ready at the ads controller, starting a recording shows
// none and leaves the controller's countdown alone; with one ready, the
// interstitial-only end of play comes up over the screen and the next ask
// is a minute away. Recording starts either way.
TEST(TransportTest, AnimalsScreenAllowsAnInterstitialAfterAMinute) {
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "interstitial ready" : "none ready");
    Room room;
    room.enter(room.app().ids.thirdRoom);
    room.g().show_inter_in_music = false;
    room.g().ad = 1;
    const TypeId controller = room.world().types().find("thirdRoomController");
    ASSERT_EQ(room.world().count(controller), 1);
    room.session().steps(60 * 30);
    EXPECT_TRUE(room.g().show_inter_in_music);
    auto* ads = static_cast<game::mediation*>(
        room.world().first(room.world().types().idOf<game::mediation>()));
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->int_load) << "the stand-in fills at once";
    ads->int_load = ready;

    auto* rec = room.button<game::recordButton>();
    const uint64_t press = room.tap(rec) - 1;
    room.session().steps(19);
    EXPECT_TRUE(game::isRecording(room.app()));
    EXPECT_EQ(room.app().screen(), room.app().ids.thirdRoom);
    const auto* end =
        static_cast<game::win_end*>(room.world().first(room.world().types().idOf<game::win_end>()));
    if (!ready) {
      EXPECT_EQ(end, nullptr);
      EXPECT_EQ(room.world().first(controller)->timer[0], -1);
      continue;
    }
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->inter_only);
    // Asked in the frame recording starts (press + 19), re-armed from there.
    const auto since = static_cast<int>(room.world().frameNumber() - 1 - (press + 19));
    EXPECT_EQ(room.world().first(controller)->timer[0], game::kInterAllowanceFrames - since);
  }
}

}  // namespace
}  // namespace tt
