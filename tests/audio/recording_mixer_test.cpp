// The headless recorder's answers to the calls the desktop mixer added.
#include "platform/common/recording_mixer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tt::platform {
namespace {

// The mixer gets the trace and the frame counter when it is built, so both are declared above it:
// members are initialised in declaration order. Tests move time by changing frame, and lines()
// picks out the trace lines, each a JSON object, that hold a given key.
class RecordingMixerTest : public ::testing::Test {
 protected:
  RecordingMixerTest() { trace.setKeep(true); }
  std::vector<nlohmann::json> lines(std::string_view key) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : trace.lines()) {
      auto j = nlohmann::json::parse(line);
      if (j.contains(key)) out.push_back(j);
    }
    return out;
  }

  Trace trace;
  uint64_t frame = 10;
  RecordingMixer mixer{trace, frame};
  SoundAsset tap{"snd_tap", "sound/snd_tap.ogg", 0.5};
};

TEST_F(RecordingMixerTest, GainIsClampedAndTracedWhenItChanges) {
  const VoiceId v = mixer.play(3, tap, 0, true);
  // Four calls leave three lines: 0.5 is traced, the repeated 0.5 changes nothing, 9 is clamped to
  // 4 and -2 to 0. The call below for v + 1, a voice never started, adds no line.
  for (const float g : {0.5f, 0.5f, 9.0f, -2.0f}) mixer.setVoiceGain(v, g);
  mixer.setVoiceGain(v + 1, 0.1f);
  const auto gains = lines("sound_gain");
  ASSERT_EQ(gains.size(), 3u);
  EXPECT_EQ(gains[0]["sound_gain"], "snd_tap");
  EXPECT_EQ(gains[0]["gain"], 0.5);
  EXPECT_EQ(gains[1]["gain"], 4.0);
  EXPECT_EQ(gains[2]["gain"], 0.0);
  EXPECT_EQ(mixer.playing()[0].gain, 0.0f);
  EXPECT_DOUBLE_EQ(mixer.soundLength(3, tap), 0.5);
}

TEST_F(RecordingMixerTest, StreamsPlayOnTheFrameClockUntilFreed) {
  const SoundId s = mixer.createStream("packs/de/voice_hello.ogg");
  ASSERT_TRUE(isStreamId(s));
  EXPECT_EQ(mixer.createStream(""), kNone);
  EXPECT_DOUBLE_EQ(mixer.streamLength(s), RecordingMixer::kStreamSeconds);
  const VoiceId v = mixer.playStream(s, 0, false);
  EXPECT_TRUE(mixer.isSoundPlaying(s));
  // 15 frames come to 0.5 s, so the clock counts 30 frames a second.
  frame += 15;
  EXPECT_DOUBLE_EQ(mixer.voicePosition(v), 0.5);
  // Freeing the stream also stops its voice, which gives the one sound_stop line. The refused play
  // after it must leave no second sound_play.
  mixer.freeStream(s);
  EXPECT_FALSE(mixer.isVoicePlaying(v));
  EXPECT_EQ(mixer.playStream(s, 0, false), kNoVoice);
  EXPECT_EQ(mixer.streamLength(s), 0);
  ASSERT_EQ(lines("sound_stream").size(), 1u);
  EXPECT_EQ(lines("sound_stream")[0]["sound_stream"], "packs/de/voice_hello.ogg");
  const auto plays = lines("sound_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["sound_play"], "packs/de/voice_hello.ogg");
  EXPECT_EQ(lines("sound_stop").size(), 1u);
}

}  // namespace
}  // namespace tt::platform
