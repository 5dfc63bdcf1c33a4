// What the mixer plays, checked sample by sample against the test's own
// decode of the same files.
#include "tests/audio/mixer_fixture.h"

#include <cmath>
#include <limits>

namespace tt::audio::testing {
namespace {

using MixerTest = MixerFixture;

TEST_F(MixerTest, PlayIsHeardFromTheNextBuffer) {
  const SoundId s = addSound(oggTone({}));
  EXPECT_TRUE(silent(render(kBuffer)));
  const VoiceId v = play(s);
  ASSERT_NE(v, kNoVoice);
  EXPECT_TRUE(mixer().isVoicePlaying(v));  // before the audio thread has seen it
  // One silent buffer has gone by, so the sound is expected to start at output frame 256, with its
  // own first sample.
  const Heard h[] = {{&heard(s), rendered()}};
  EXPECT_TRUE(samplesNear(render(kBuffer), expectedMix(h, rendered(), kBuffer)));
}

TEST_F(MixerTest, VoicesAddUp) {
  const SoundId a = addSound(oggTone({.hz = 440}));
  const SoundId b = addSound(oggTone({.hz = 700}));
  play(a);
  render(3 * kBuffer);
  play(b);
  const Heard h[] = {{&heard(a), 0}, {&heard(b), 3 * kBuffer}};
  // Taken before render moves the count on: 768, the frame where the second voice comes in.
  const size_t from = rendered();
  EXPECT_TRUE(samplesNear(render(4 * kBuffer), expectedMix(h, from, 4 * kBuffer)));
}

TEST_F(MixerTest, LoopingRepeatsAndOneShotEnds) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "one shot");
    build({});
    const SoundId s = addSound(oggTone({.seconds = 0.05}));  // 2400 frames: ends mid-buffer
    const size_t length = heard(s).size() / 2;
    const VoiceId v = play(s, 0, loop);
    // Three passes and a bit: 7300 frames with a length of 2400. The loop has wrapped three times
    // and stands at frame 100; the one shot has ended, and a voice that has ended reports position
    // 0.
    const size_t frames = 3 * length + 100;
    const Heard h[] = {{&heard(s), 0, 1, loop}};
    EXPECT_TRUE(samplesNear(render(frames), expectedMix(h, 0, frames)));
    EXPECT_EQ(mixer().isVoicePlaying(v), loop);
    EXPECT_EQ(mixer().isSoundPlaying(s), loop);
    const double expected_position = loop ? static_cast<double>(frames % length) / kRate : 0.0;
    EXPECT_DOUBLE_EQ(mixer().voicePosition(v), expected_position);
  }
}

TEST_F(MixerTest, GainScalesAVoiceAfterOneRampBuffer) {
  struct Case {
    float set;
    float heard;
  };
  // Gains are held between 0 and 4, so -1 is heard as 0 and 100 as 4. A NaN leaves the voice at
  // its starting gain of 1.
  const Case cases[] = {
      {0.25f, 0.25f},
      {0, 0},
      {2, 2},
      {4, 4},
      {-1, 0},
      {100, 4},
      {std::numeric_limits<float>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    build({});
    const SoundId s = addSound(oggTone({.amplitude = 0.1f}));  // four times stays below the knee
    const VoiceId v = play(s);
    mixer().setVoiceGain(v, c.set);
    // The new gain is reached over this whole buffer, so only its first sample is checked, still
    // at the old gain. The tone starts at its peak, where a jump would show most. Exact comparison
    // begins at frame 256.
    const std::vector<float> ramp = render(kBuffer);
    EXPECT_NEAR(ramp[0], heard(s)[0], 1e-6) << "the change must not jump";
    const Heard h[] = {{&heard(s), 0, c.heard}};
    EXPECT_TRUE(samplesNear(render(2 * kBuffer), expectedMix(h, kBuffer, 2 * kBuffer)));
  }
}

TEST_F(MixerTest, GainOfAnotherVoiceChangesNothing) {
  const SoundId s = addSound(oggTone({}));
  const VoiceId v = play(s);
  // Neither the id after the only voice nor kNoVoice names anything playing, so the tone must keep
  // its gain of 1.
  mixer().setVoiceGain(v + 1, 0);
  mixer().setVoiceGain(kNoVoice, 0);
  const Heard h[] = {{&heard(s), 0}};
  EXPECT_TRUE(samplesNear(render(2 * kBuffer), expectedMix(h, 0, 2 * kBuffer)));
}

TEST_F(MixerTest, PauseHoldsEveryVoiceInPlace) {
  const SoundId s = addSound(oggTone({}));
  const VoiceId v = play(s, 0, true);
  render(2 * kBuffer);
  const double position = mixer().voicePosition(v);
  EXPECT_DOUBLE_EQ(position, 2.0 * kBuffer / kRate);

  mixer().pauseAll();
  EXPECT_TRUE(silent(render(5 * kBuffer)));
  EXPECT_TRUE(mixer().isVoicePlaying(v));
  EXPECT_DOUBLE_EQ(mixer().voicePosition(v), position);

  mixer().resumeAll();
  // Seven buffers have been rendered, but the five paused ones don't count for the voice: it goes
  // on at its own frame 512, at full gain from the first sample.
  const Heard h[] = {{&heard(s), 0, 1, true}};
  EXPECT_TRUE(samplesNear(render(kBuffer), expectedMix(h, 2 * kBuffer, kBuffer)));
}

TEST_F(MixerTest, LengthPositionAndPitchAtEveryFileRate) {
  struct Case {
    int rate;
    int channels;
  };
  const Case cases[] = {{48000, 2}, {44100, 2}, {32000, 1}, {22050, 1}, {96000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    build({});
    const SoundId s =
        addSound(oggTone({.hz = 1000, .seconds = 0.5, .rate = c.rate, .channels = c.channels}));
    // The length may be off by one frame at the file's rate plus one at the mixer's, which leaves
    // room for rounding in the resampler.
    EXPECT_NEAR(mixer().soundLength(s, asset(s)), 0.5, 1.0 / c.rate + 1.0 / kRate);

    const VoiceId v = play(s);
    const std::vector<float> out = render(16 * kBuffer);
    // Position is in seconds of playback, so 4096 output frames give the same value whatever the
    // file's rate.
    EXPECT_DOUBLE_EQ(mixer().voicePosition(v), 16.0 * kBuffer / kRate);
    // A 1 kHz tone crosses zero twice a millisecond: 2 * 85.3 ms.
    int crossings = 0;
    // Counts sign changes on the left channel only, two floats apart.
    for (size_t i = 2; i < out.size(); i += 2) crossings += (out[i - 2] < 0) != (out[i] < 0);
    // About 170.7 crossings are due. Playing a 44100 Hz file as if it were 48000 Hz would give
    // about 186, well outside the margin of 2.
    EXPECT_NEAR(crossings, 2 * 1000 * 16.0 * kBuffer / kRate, 2);
    if (c.channels == 1) {
      for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << i;
    }
  }
}

TEST_F(MixerTest, StopVoiceEndsOneStopSoundEndsAllOfIt) {
  // Each stop fades its voice out over the next buffer.
  const SoundId a = addSound(oggTone({.hz = 440, .amplitude = 0.2f}));
  // At 0.2 each, the three voices reach about 0.6 together at most, low enough to be compared with
  // a plain sum.
  const SoundId b = addSound(oggTone({.hz = 700, .amplitude = 0.2f}));
  const VoiceId a1 = play(a);
  render(kBuffer);
  const VoiceId a2 = play(a);
  const VoiceId b1 = play(b);
  std::vector<Heard> h = {{&heard(a), 0}, {&heard(a), kBuffer}, {&heard(b), kBuffer}};

  // A stop shows at once in what the mixer reports, with position 0, although the fade has yet to
  // be rendered. The second voice of the same sound must play on.
  mixer().stopVoice(a1);
  h[0].stop = kBuffer;
  EXPECT_FALSE(mixer().isVoicePlaying(a1));
  EXPECT_TRUE(mixer().isVoicePlaying(a2));
  EXPECT_TRUE(mixer().isSoundPlaying(a));
  EXPECT_DOUBLE_EQ(mixer().voicePosition(a1), 0);
  // Two buffers: the first holds the fade, the second shows that nothing of the voice is left
  // after it.
  EXPECT_TRUE(samplesNear(render(2 * kBuffer), expectedMix(h, kBuffer, 2 * kBuffer)));
  EXPECT_FALSE(mixer().isVoicePlaying(a1));

  // Only a2 is still playing this sound; b1 has a different id and must not be touched.
  mixer().stopSound(a);
  h[1].stop = 3 * kBuffer;
  EXPECT_FALSE(mixer().isSoundPlaying(a));
  EXPECT_FALSE(mixer().isVoicePlaying(a2));
  EXPECT_TRUE(mixer().isVoicePlaying(b1));
  EXPECT_TRUE(samplesNear(render(2 * kBuffer), expectedMix(h, 3 * kBuffer, 2 * kBuffer)));

  mixer().stopAll();
  h[2].stop = 5 * kBuffer;
  EXPECT_FALSE(mixer().isSoundPlaying(b));
  EXPECT_TRUE(samplesNear(render(kBuffer), expectedMix(h, 5 * kBuffer, kBuffer)));
  EXPECT_TRUE(silent(render(kBuffer)));
}

TEST_F(MixerTest, StopBeforeTheFirstBufferIsNeverHeard) {
  const SoundId s = addSound(oggTone({}));
  // With no sample heard yet there is nothing to fade, so the output must be exactly zero, not a
  // short burst. The second play checks the same for stopAll.
  mixer().stopVoice(play(s));
  play(s);
  mixer().stopAll();
  EXPECT_TRUE(silent(render(kBuffer)));
}

TEST_F(MixerTest, BusyVoicesGiveWayByPriority) {
  struct Case {
    const char* name;
    std::vector<int> priorities;  // playing, oldest first
    bool first_ended;             // the first is a short sound that has ended
    int priority;
    int taken;  // index of the voice that gives way; -1 none; -2 no voice for the new sound
  };
  // With three voices at 5, 3 and 7, a new sound at 4 takes the one at 3. At 5, 6 and 7 it gets
  // none, because a higher priority is never taken.
  const Case cases[] = {
      {"a free voice needs no stealing", {5, 5}, false, 0, -1},
      {"the lowest priority gives way", {5, 3, 7}, false, 4, 1},
      {"equal priority: the oldest gives way", {5, 5, 5}, false, 5, 0},
      {"every voice outranks the new one", {5, 6, 7}, false, 4, -2},
      {"an ended voice is free", {9, 9, 9}, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build({.voices = 3});
    // 192 frames, so it ends inside the first 256-frame buffer and its voice is free by the time
    // the new sound is played.
    const SoundId short_sound = addSound(oggTone({.seconds = 0.004, .amplitude = 0.15f}));
    std::vector<VoiceId> voices;
    std::vector<Heard> heard_now;
    for (size_t i = 0; i < c.priorities.size(); ++i) {
      const bool ended = i == 0 && c.first_ended;
      // Each voice has its own pitch (300, 450, 600 Hz), so taking the wrong one changes the mix
      // as well as the flags.
      const SoundId s =
          ended ? short_sound : addSound(oggTone({.hz = 300.0 + 150 * i, .amplitude = 0.15f}));
      voices.push_back(play(s, c.priorities[i]));
      if (!ended) heard_now.push_back({&heard(s), 0});
    }
    render(kBuffer);
    const SoundId fresh = addSound(oggTone({.hz = 1100, .amplitude = 0.15f}));
    const VoiceId v = play(fresh, c.priority);

    EXPECT_EQ(v == kNoVoice, c.taken == -2);
    for (size_t i = 0; i < voices.size(); ++i) {
      const bool alive = !(i == 0 && c.first_ended) && static_cast<int>(i) != c.taken;
      EXPECT_EQ(mixer().isVoicePlaying(voices[i]), alive) << "voice " << i;
    }
    // A voice that gives way is cut at the buffer's edge, without the fade of a stop, so it drops
    // out of the expected mix entirely. The ended sound was never in this list, hence the shift by
    // one.
    if (c.taken >= 0) heard_now.erase(heard_now.begin() + c.taken - (c.first_ended ? 1 : 0));
    if (v != kNoVoice) heard_now.push_back({&heard(fresh), kBuffer});
    EXPECT_TRUE(samplesNear(render(kBuffer), expectedMix(heard_now, kBuffer, kBuffer)));
  }
}

TEST_F(MixerTest, ThirtyTwoVoicesByDefault) {
  const SoundId s = addSound(oggTone({.amplitude = 0.01f}));
  for (int i = 0; i < 32; ++i) ASSERT_NE(play(s, 1), kNoVoice) << i;
  // The lower priority matters: at 1 the new sound would take the oldest voice instead of being
  // turned away, and the limit of 32 would not show.
  EXPECT_EQ(play(s, 0), kNoVoice);
}

TEST_F(MixerTest, LoudMixesSaturateBelowFullScale) {
  const SoundId s = addSound(oggTone({.amplitude = 0.9f}));
  // Unlimited, the peaks would add up to about 12 * 0.9 * 4 = 43, far above full scale.
  for (int i = 0; i < 12; ++i) mixer().setVoiceGain(play(s), 4);
  for (float x : render(8 * kBuffer)) ASSERT_LT(std::fabs(x), 1.0f);
}

TEST_F(MixerTest, UnplayableFilesGiveNoVoice) {
  const std::string good = oggTone({.seconds = 0.3});
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: missing
  };
  // The first OGG page has a 28-byte header, so the last case keeps valid framing around a body
  // that isn't Vorbis, while the 60-byte one stops before the headers are complete.
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"not a sound", std::string("RIFF....WAVEfmt this is not an ogg file at all")},
      {"headers cut short", good.substr(0, 60)},
      {"an OGG page with no vorbis in it", good.substr(0, 28) + std::string(200, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build({});
    const SoundAsset asset{"snd_broken", "sound/snd_broken.ogg", 1.0};
    if (c.bytes) asset_files_[asset.path] = *c.bytes;
    // The same bytes also go where streams are read from, so both ways of loading are tried.
    if (c.bytes) data_files_["voice/broken.ogg"] = *c.bytes;
    EXPECT_EQ(mixer().play(7, asset, 0, false), kNoVoice);
    EXPECT_EQ(mixer().soundLength(7, asset), 0);
    EXPECT_FALSE(mixer().isSoundPlaying(7));
    EXPECT_EQ(mixer().createStream("voice/broken.ogg"), kNone);
    EXPECT_TRUE(silent(render(kBuffer)));
    // build leaves the file maps as they are, so each case removes its own files.
    asset_files_.erase(asset.path);
    data_files_.clear();
  }
}

TEST_F(MixerTest, DamagedFilesPlayWhatDecodesAndNeverCrash) {
  const std::string good = oggTone({.seconds = 0.5});
  std::vector<std::string> damaged = {good.substr(0, good.size() / 2)};
  for (size_t at = 100; at < good.size(); at += good.size() / 12) {
    std::string bad = good;
    // XOR with a nonzero value changes every byte in the 40-byte stretch. The stretches are spread
    // from byte 100 to the end, so both headers and audio get hit.
    for (size_t k = at; k < std::min(bad.size(), at + 40); ++k)
      bad[k] = static_cast<char>(bad[k] ^ 0x5a);
    damaged.push_back(std::move(bad));
  }
  for (const std::string& bytes : damaged) {
    build({});
    const SoundId s = addSound(bytes);
    // May be kNoVoice if the headers are ruined. Either result is accepted; what counts is that
    // the output stays finite and below full scale.
    const VoiceId v = play(s, 0, true);
    mixer().soundLength(s, asset(s));
    for (float x : render(40 * kBuffer)) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 1.0f);
    mixer().stopVoice(v);
  }
}

TEST_F(MixerTest, CommandsBeyondTheQueueArriveLateNotNever) {
  const SoundId s = addSound(oggTone({}));
  // Each round sends a play and a stop, so this makes 20 commands more than the queue holds, and
  // the play below waits behind them.
  for (size_t i = 0; i < MixCore::kQueueCapacity / 2 + 10; ++i) mixer().stopVoice(play(s));
  const VoiceId last = play(s);
  EXPECT_TRUE(silent(render(kBuffer)));  // a queue's worth of plays and stops
  // The voice counts as playing from the call on, even while its play command is still waiting.
  EXPECT_TRUE(mixer().isVoicePlaying(last));
  mixer().setVoiceGain(last, 1);  // the next call sends what waited
  // Starts at 256, not 0: the delayed sound is heard from its beginning, with nothing skipped. The
  // leftover plays before it are stopped in the same batch and stay silent.
  const Heard h[] = {{&heard(s), kBuffer}};
  EXPECT_TRUE(samplesNear(render(kBuffer), expectedMix(h, kBuffer, kBuffer)));
}

TEST_F(MixerTest, BadHandlesAreHarmless) {
  const SoundId s = addSound(oggTone({}));
  const SoundAsset nowhere{"snd_none", "sound/none.ogg", 1.0};
  // One id below the range and one at its upper limit; both must be refused.
  EXPECT_EQ(mixer().play(-1, nowhere, 0, false), kNoVoice);
  EXPECT_EQ(mixer().play(SoundLibrary::kMaxBankSounds, nowhere, 0, false), kNoVoice);
  EXPECT_EQ(mixer().playStream(s, 0, false), kNoVoice);  // a bank id is no stream
  EXPECT_EQ(mixer().playStream(kFirstStream + 5, 0, false), kNoVoice);
  // These calls name voices, sounds and streams that were never made. They must do nothing, and
  // the queries below must answer false or 0.
  mixer().stopVoice(12345);
  mixer().stopSound(-3);
  mixer().freeStream(kFirstStream + 9);
  EXPECT_FALSE(mixer().isVoicePlaying(kNoVoice));
  EXPECT_EQ(mixer().voicePosition(777), 0);
  EXPECT_EQ(mixer().streamLength(s), 0);
  EXPECT_TRUE(silent(render(kBuffer)));
}

}  // namespace
}  // namespace tt::audio::testing
