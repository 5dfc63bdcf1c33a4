// The voice player fsnd: which file it plays, and when (and whether) it
// calls its creator back.
#include "app/headless_session.h"
#include "game/lang/fsnd.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using nlohmann::json;
using platform::RunConfig;

constexpr int kCallback = 7;
constexpr int kLimit = 120;  // frames a playback may take at most here

// The creator: counts the callbacks it gets.
class Listener : public Entity {
 public:
  // Adds 1 for the expected event number and 0 for others, so unrelated user events do not count.
  void onUser(int n) override { calls += n == kCallback; }
  int calls = 0;
};

// Boots one session per test and plays voices whose callbacks go to a listener entity. A test
// calls play, then framesToCallback to step until the listener is reached, and reads the trace to
// see which file was started, stopped or silenced. The session owns the listener; listener_ is
// only a borrowed pointer. dir_ is declared before s_ so that the data folder outlives the
// session.
class VoicePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunConfig c;
    c.data_dir = dir_.path();
    s_ = std::make_unique<Session>(c);
    s_->platform().trace().setKeep(true);
    World& w = s_->world();
    // Persistent, so the listener can still be read after the test that leaves the screen.
    listener_type_ = w.types().add<Listener, void>("voice_test_listener", {.persistent = true});
    ASSERT_TRUE(testing::bootToMenu(*s_));
    listener_ = static_cast<Listener*>(w.create(listener_type_, 0, 0, 0));
    s_->app().g.current_mod = "de";
  }
  // The fields are filled in before kVoiceStart runs, as the start needs the name and the callback
  // target. When no file can be played the callback comes inside this call, before any frame is
  // stepped.
  fsnd& play(std::string name, int pd = 0) {
    auto* voice = s_->world().create<fsnd>(0, 0, 0);
    voice->name = std::move(name);
    voice->cb_obj = listener_->id();
    voice->cb_ev = kCallback;
    voice->pd = pd;
    voice->runUser(kVoiceStart);
    return *voice;
  }
  // Frames stepped until the callback came (0: at the start); nullopt when
  // none came within kLimit.
  std::optional<int> framesToCallback() {
    // Looks before it steps, so a callback made during play gives 0. The count runs from this call
    // and the listener is not reset here, so callers set calls to 0 before they play again.
    for (int n = 0; n <= kLimit; ++n) {
      if (listener_->calls > 0) return n;
      s_->step();
    }
    return std::nullopt;
  }
  std::vector<json> traced(std::string_view key) {
    return testing::traced(s_->platform().trace(), key);
  }
  std::string lastPlayed() {
    const auto plays = traced("sound_play");
    return plays.empty() ? "" : plays.back()["sound_play"].get<std::string>();
  }
  int alivePlayers() { return s_->world().count(s_->world().types().idOf<fsnd>()); }

  testing::TempDir dir_{"tt-voice"};
  std::unique_ptr<Session> s_;
  TypeId listener_type_ = kNone;
  Listener* listener_ = nullptr;
};

TEST_F(VoicePlayerTest, PlaysThePacksFileOrTheEnglishOneAndCallsBackOnce) {
  // The cases share one session, so the trace keeps growing and the checks compare against its
  // state before each play.
  const struct {
    const char* what;
    std::vector<std::string> files;  // in the data folder
    std::string name;
    int sound;
    std::string played;  // "" when nothing plays
    bool at_once;        // the callback comes at the start
  } cases[] = {
      {"the pack has it", {"sound/de/hello.ogg"}, "hello", 1, "sound/de/hello.ogg", false},
      {"the pack lacks it: English", {}, "hello", 1, "sound/en/hello.ogg", false},
      {"an extension of its own",
       {"sound/de/hello.wav"},
       "hello.wav",
       1,
       "sound/de/hello.wav",
       false},
      {"sound off: silent, same timing",
       {"sound/de/hello.ogg"},
       "hello",
       0,
       "sound/de/hello.ogg",
       false},
      {"nowhere", {}, "no_such_line", 1, "", true},
      {"outside the folder", {"setting.json"}, "../../setting.json", 1, "", true},
  };
  // Set by the first case that plays; later ones must take exactly as many frames.
  std::optional<int> played_for;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : c.files) ASSERT_TRUE(s_->platform().files().write(f, "voice"));
    s_->app().g.sound = c.sound;
    listener_->calls = 0;
    const std::string before = lastPlayed();
    const size_t plays_before = traced("sound_play").size();
    play(c.name);
    const std::optional<int> frames = framesToCallback();
    ASSERT_TRUE(frames.has_value());
    // Extra frames give a second callback the chance to show up, and the player time to be gone.
    s_->steps(5);
    EXPECT_EQ(listener_->calls, 1);
    EXPECT_EQ(alivePlayers(), 0);
    if (c.at_once) {
      EXPECT_EQ(*frames, 0);
      // Compares counts, because lastPlayed would still return the file of an earlier case.
      EXPECT_EQ(traced("sound_play").size(), plays_before);
      continue;
    }
    EXPECT_EQ(lastPlayed(), c.played);
    EXPECT_GT(*frames, 0);
    if (!played_for) played_for = frames;
    EXPECT_EQ(frames, played_for);  // every second-long line ends alike, silent or not
    const auto gains = traced("sound_gain");
    // With sound off the file is still started, but at gain 0, which is why the callback comes at
    // the same frame as with sound on.
    if (c.sound == 0) {
      ASSERT_FALSE(gains.empty());
      EXPECT_EQ(gains.back()["gain"], 0);
    }
    // A leftover sound/de/hello.ogg would be picked in the next case, which expects the English
    // file.
    for (const std::string& f : c.files) s_->platform().files().remove(f);
  }
}

// The plain run is the yardstick: a pd of 15 must add exactly 15 frames to it. In the stalled run
// the same pd adds nothing, and the callback comes at kVoiceStallFrames.
TEST_F(VoicePlayerTest, ThePauseDelaysTheCallbackButAStallDoesNot) {
  play("hello");
  const std::optional<int> plain = framesToCallback();
  ASSERT_TRUE(plain.has_value());

  listener_->calls = 0;
  play("hello", 15);
  EXPECT_EQ(framesToCallback(), *plain + 15);

  listener_->calls = 0;
  play("hello", 15);
  // Paused before the first step, so the whole wait is counted as a stall.
  s_->platform().mixer().pauseAll();  // the position stops advancing
  EXPECT_EQ(framesToCallback(), kVoiceStallFrames);
  const auto& lines = s_->platform().debugLines();
  // The stalled ending also writes this debug line, matched letter for letter.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "KIlll true"), lines.end());
  s_->platform().mixer().resumeAll();
}

TEST_F(VoicePlayerTest, LeavingTheScreenStopsTheVoiceWithoutACallback) {
  play("hello");
  // Leaves while the voice is still playing, so the move is what ends it.
  s_->steps(5);
  ASSERT_TRUE(testing::moveTo(*s_, s_->app().ids.rm_langSel));
  // Gives a late callback time to arrive; the listener survives the move, so a count of 0 means
  // none was sent.
  s_->steps(60);
  EXPECT_EQ(listener_->calls, 0);
  EXPECT_EQ(alivePlayers(), 0);
  // This test writes no file for the pack, so the voice that must be stopped is the English one.
  const auto stops = traced("sound_stop");
  EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                          [](const json& j) { return j["sound_stop"] == "sound/en/hello.ogg"; }));
}

}  // namespace
}  // namespace tt::game
