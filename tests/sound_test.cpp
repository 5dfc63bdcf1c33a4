/*
 * Checks which sounds `snd` lets through under the sound and music switches, which voices it
 * registers in `sound_session`, and when the menu music starts and stops as screens change. Direct
 * `snd` calls are judged by the voices sounding in the mixer. The menu music is also judged by
 * counting trace lines, because a restart would leave the same sound playing and look unchanged in
 * the mixer.
 */
#include "game/base/sound.h"
#include "app/headless_session.h"
#include "game/base/app.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace tt::game {
namespace {

using nlohmann::json;
using platform::RecordingMixer;

struct Fixture {
  // Builds the session without booting it, so a test that needs screens boots it itself. The trace
  // has to keep its lines from here on, or `lines` would find nothing to count.
  Fixture() {
    platform::RunConfig c;
    c.system = SystemKind::kWindows;
    c.data_dir = dir.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    session = std::make_unique<app::Session>(c);
    session->platform().trace().setKeep(true);
  }
  App& app() { return session->app(); }
  Globals& g() { return session->app().g; }
  RecordingMixer& mixer() { return session->platform().mixer(); }
  // Returns a copy, which stays usable when the mixer's list changes; an id that is not sounding
  // gives an empty result.
  std::optional<RecordingMixer::Voice> voice(VoiceId id) {
    for (const RecordingMixer::Voice& v : mixer().playing())
      if (v.id == id) return v;
    return std::nullopt;
  }
  bool playing(SoundId sound) { return mixer().isSoundPlaying(sound); }
  // Trace lines of `kind` ("sound_play", "sound_stop") for `name`.
  std::vector<json> lines(std::string_view kind, std::string_view name) {
    std::vector<json> out;
    for (const std::string& text : session->platform().trace().lines()) {
      json j = json::parse(text);
      // `contains` comes first because `[]` on a non-const json would add the missing key as null.
      if (j.contains(kind) && j[std::string(kind)] == name) out.push_back(std::move(j));
    }
    return out;
  }
  bool go(std::string_view screen) {
    return testing::moveTo(*session, app().world.screens().find(screen));
  }

  // Declared before `session`, so the folder is destroyed after the session that uses it.
  testing::TempDir dir{"tt-sound"};
  std::unique_ptr<app::Session> session;
};

enum class Pick { kMenu, kActions, kButton, kNoSound, kUnknown };

// The ids come from a session's globals, but the case table is built before there is a session, so
// a row names its sound by `Pick` and the id is looked up here.
SoundId pick(const Globals& g, Pick p) {
  switch (p) {
    case Pick::kMenu:
      return g.menu_snd;
    case Pick::kActions:
      return g.actions_snd;
    case Pick::kButton:
      return g.fx_button;
    case Pick::kNoSound:
      return kNone;
    case Pick::kUnknown:
      return 999;
  }
  return kNone;
}

TEST(SoundTest, SndPlaysOnlyWhatTheSwitchesAllow) {
  struct Case {
    const char* name;
    Pick sound;
    int sound_on, music_on;
    bool plays;
  } const cases[] = {
      {"button, sound off", Pick::kButton, 0, 1, false},
      {"menu music, sound off", Pick::kMenu, 0, 1, false},
      {"button, music off", Pick::kButton, 1, 0, true},
      {"menu music, music off", Pick::kMenu, 1, 0, false},
      {"actions music, music off", Pick::kActions, 1, 0, false},
      {"actions music, both on", Pick::kActions, 1, 1, true},
      {"none", Pick::kNoSound, 1, 1, false},
      {"unknown sound", Pick::kUnknown, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session for each row lets the queue start empty, so its size is 1 or 0 for this one
    // call.
    Fixture f;
    f.g().sound = c.sound_on;
    f.g().music = c.music_on;
    const VoiceId v = snd(f.app(), pick(f.g(), c.sound));
    EXPECT_EQ(v != kNoVoice, c.plays);
    EXPECT_EQ(f.voice(v).has_value(), c.plays);
    EXPECT_EQ(f.g().sound_session.size(), c.plays ? 1u : 0u);
  }
}

TEST(SoundTest, SndDefaultsAndRegistration) {
  Fixture f;
  const VoiceId plain = snd(f.app(), f.g().fx_button);
  ASSERT_TRUE(f.voice(plain));
  EXPECT_EQ(f.voice(plain)->priority, 10);
  EXPECT_FALSE(f.voice(plain)->loop);

  // The last argument, false, keeps this voice out of the queue, which still holds just `plain`
  // below.
  const VoiceId looped = snd(f.app(), f.g().fx_button, true, 3, false);
  ASSERT_TRUE(f.voice(looped));
  EXPECT_EQ(f.voice(looped)->priority, 3);
  EXPECT_TRUE(f.voice(looped)->loop);
  EXPECT_EQ(f.g().sound_session, std::deque<VoiceId>{plain});

  // The queue keeps only the latest voices.
  std::deque<VoiceId> latest;
  // Four plays more than the queue can hold: `plain` and the first four of these must drop out at
  // the front.
  for (size_t i = 0; i < kSoundSessionSize + 4; ++i) {
    latest.push_back(snd(f.app(), f.g().fx_button));
    if (latest.size() > kSoundSessionSize) latest.pop_front();
  }
  EXPECT_EQ(f.g().sound_session, latest);
}

TEST(SoundTest, SndRegistersNothingWhenTheMixerRefuses) {
  Fixture f;
  Audio& audio = f.app().platform().audio();
  const SoundAsset& asset = f.app().world.sounds().get(f.g().fx_button);
  // Looping voices at priority 100, against the default 10 of `snd`, take up the whole mixer.
  // Played directly on the audio device, they leave `sound_session` empty.
  for (int i = 0; i < RecordingMixer::kVoices; ++i) audio.play(f.g().fx_button, asset, 100, true);
  EXPECT_EQ(snd(f.app(), f.g().fx_button), kNoVoice);
  EXPECT_TRUE(f.g().sound_session.empty());
}

TEST(SoundTest, MenuMusicFollowsTheScreens) {
  Fixture f;
  ASSERT_TRUE(testing::bootToMenu(*f.session));
  const auto started = f.lines("sound_play", "menu_snd");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["priority"], 1);
  EXPECT_EQ(started[0]["loop"], true);

  // The counts are running totals, so a row is read against the one before it: going from rm_menu
  // to firstRoom keeps 2 plays and raises the stops from 1 to 2, while thirdRoom to rm_age_input
  // changes neither.
  struct Step {
    const char* screen;
    bool playing;
    size_t plays, stops;  // menu_snd trace lines so far
  } const walk[] = {
      {"rm_parental", true, 1, 0},  // still playing: not restarted
      {"rm_langSel", true, 1, 0},   {"rm_menu", true, 1, 0},       {"rm_menu", true, 1, 0},
      {"rm_free_res", false, 1, 1}, {"rm_menu", true, 2, 1},       {"firstRoom", false, 2, 2},
      {"rm_parental", true, 3, 2},  {"secondRoom", false, 3, 3},   {"rm_langSel", true, 4, 3},
      {"thirdRoom", false, 4, 4},   {"rm_age_input", false, 4, 4}, {"rm_menu", true, 5, 4},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.screen);
    ASSERT_TRUE(f.go(s.screen));
    EXPECT_EQ(f.playing(f.g().menu_snd), s.playing);
    EXPECT_EQ(f.lines("sound_play", "menu_snd").size(), s.plays);
    EXPECT_EQ(f.lines("sound_stop", "menu_snd").size(), s.stops);
  }
}

TEST(SoundTest, MenuMusicNeedsBothSwitches) {
  struct Case {
    int sound_on, music_on;
  } const cases[] = {{1, 0}, {0, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("sound " + std::to_string(c.sound_on) + " music " + std::to_string(c.music_on));
    Fixture f;
    f.session->boot();  // the settings are read here
    // Set after boot, which would overwrite them with the stored settings, and before the steps
    // that lead to the menu, where the music would start.
    f.g().sound = c.sound_on;
    f.g().music = c.music_on;
    ASSERT_TRUE(testing::stepUntilSettledOn(*f.session, f.app().ids.rm_menu));
    ASSERT_TRUE(f.go("rm_parental"));
    EXPECT_FALSE(f.playing(f.g().menu_snd));
    EXPECT_TRUE(f.lines("sound_play", "menu_snd").empty());
  }
}

}  // namespace
}  // namespace tt::game
