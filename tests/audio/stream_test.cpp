// Streamed sounds (decoded while they play) and streams made from data
// files: they must sound exactly like the same file decoded at once.
#include "tests/audio/mixer_fixture.h"

#include <cmath>

namespace tt::audio::testing {
namespace {

// The tests compare rendered samples with a mix worked out from the fully decoded file. A Heard
// entry gives the samples and the output frame they start at, then optionally a gain and whether
// they loop.
class StreamTest : public MixerFixture {
 protected:
  // Anything over 0.2 s streams; 3 s is several rings' worth.
  void SetUp() override { build({.stream_above_seconds = 0.2}); }
};

TEST_F(StreamTest, StreamedSoundEqualsTheDecodedFile) {
  for (const int rate : {48000, 44100, 22050}) {
    SCOPED_TRACE(rate);
    build({.stream_above_seconds = 0.2});
    const SoundId s = addSound(oggTone({.hz = 500, .seconds = 3, .rate = rate}));
    // Samples are interleaved stereo, so half the count is the length in frames at the output
    // rate, whatever rate the file has.
    const size_t length = heard(s).size() / 2;
    EXPECT_DOUBLE_EQ(mixer().soundLength(s, asset(s)), static_cast<double>(length) / kRate);
    const VoiceId v = play(s);
    const Heard h[] = {{&heard(s), 0}};
    // Three buffers past the end prove that silence follows the last sample and that the voice has
    // ended.
    const size_t frames = length + 3 * kBuffer;
    EXPECT_TRUE(samplesNear(render(frames), expectedMix(h, 0, frames)));
    EXPECT_FALSE(mixer().isVoicePlaying(v));
  }
}

TEST_F(StreamTest, LoopingStreamWrapsWithoutAGap) {
  const SoundId s = addSound(oggTone({.hz = 500, .seconds = 1, .rate = 44100}));
  const size_t length = heard(s).size() / 2;
  const VoiceId v = play(s, 0, true);
  const Heard h[] = {{&heard(s), 0, 1, true}};
  // Two whole lengths and five buffers take the loop over its seam at least twice. The position
  // must then be the remainder within the file, not the total time played.
  const size_t frames = 2 * length + 5 * kBuffer;
  EXPECT_TRUE(samplesNear(render(frames), expectedMix(h, 0, frames)));
  EXPECT_TRUE(mixer().isVoicePlaying(v));
  EXPECT_DOUBLE_EQ(mixer().voicePosition(v), static_cast<double>(frames % length) / kRate);
}

TEST_F(StreamTest, LateFeederGivesSilenceThenGoesOnWhereItStopped) {
  const SoundId s = addSound(oggTone({.hz = 500, .seconds = 3}));
  const VoiceId v = play(s);
  // Unfed, only what the play decoded ahead is heard.
  const size_t frames = 64 * kBuffer;
  const std::vector<float> starved = render(frames, /*feed=*/false);
  // The position stands still while the voice is starved, so after the render it tells how many
  // frames were really heard. The two asserts make sure that some sound came and that it ran out
  // before the render ended.
  const auto ahead = static_cast<size_t>(std::lround(mixer().voicePosition(v) * kRate));
  ASSERT_GT(ahead, 0u);
  ASSERT_LT(ahead, frames);
  const Heard h[] = {{&heard(s), 0}};
  EXPECT_TRUE(samplesNear(std::span(starved).first(2 * ahead), expectedMix(h, 0, ahead)));
  EXPECT_TRUE(silent(std::span(starved).subspan(2 * ahead)));
  EXPECT_TRUE(mixer().isVoicePlaying(v));

  // The gap shifts the rest of the sound. With 64 frames rendered and 20 heard, a start at 44 puts
  // file frame 20 at output frame 64, just where the next render begins, so no part of the file is
  // skipped.
  const Heard late[] = {{&heard(s), frames - ahead}};
  EXPECT_TRUE(samplesNear(render(kBuffer), expectedMix(late, frames, kBuffer)));
}

TEST_F(StreamTest, StreamsFromDataFilesPlayUntilFreed) {
  struct Case {
    const char* name;
    double seconds;
  };
  // The two lengths lie on either side of the 0.2 s limit, so both ways of decoding must give the
  // same results through the same calls.
  const Case cases[] = {{"short: decoded at once", 0.1}, {"long: streamed", 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build({.stream_above_seconds = 0.2});
    const std::string bytes = oggTone({.hz = 600, .seconds = c.seconds, .rate = 44100});
    data_files_["packs/de/voice_hello.ogg"] = bytes;
    const std::vector<float> expected = decoded(bytes);

    const SoundId stream = mixer().createStream("packs/de/voice_hello.ogg");
    ASSERT_TRUE(isStreamId(stream));
    EXPECT_NE(mixer().createStream("packs/de/voice_hello.ogg"), stream);  // each call, its own
    EXPECT_DOUBLE_EQ(mixer().streamLength(stream),
                     static_cast<double>(expected.size() / 2) / kRate);
    // An empty asset has no length to offer, so the answer has to come from the stream itself.
    const SoundAsset unused;
    EXPECT_DOUBLE_EQ(mixer().soundLength(stream, unused), mixer().streamLength(stream));

    const VoiceId v = mixer().playStream(stream, 0, true);
    ASSERT_NE(v, kNoVoice);
    EXPECT_TRUE(mixer().isSoundPlaying(stream));
    const Heard h[] = {{&expected, 0, 1, true}};
    EXPECT_TRUE(samplesNear(render(4 * kBuffer), expectedMix(h, 0, 4 * kBuffer)));

    mixer().freeStream(stream);
    EXPECT_FALSE(mixer().isVoicePlaying(v));
    // A freed voice may still sound for one buffer while it fades, so only the buffer after that
    // is checked for silence.
    render(kBuffer);  // fading out
    EXPECT_TRUE(silent(render(kBuffer)));
    EXPECT_EQ(mixer().playStream(stream, 0, false), kNoVoice);
    EXPECT_EQ(mixer().streamLength(stream), 0);
  }
}

TEST_F(StreamTest, StolenStreamVoiceIsReplacedCleanly) {
  // With a single voice the tap can play only by taking the one the music holds. The expected mix
  // has the tap alone, starting at frame 4 * kBuffer, so nothing of the music's decoded data may
  // leak into it.
  build({.voices = 1, .stream_above_seconds = 0.2});
  const SoundId music = addSound(oggTone({.hz = 300, .seconds = 2}));
  const SoundId tap = addSound(oggTone({.hz = 900, .seconds = 0.1}));
  const VoiceId m = play(music, 1, true);
  render(4 * kBuffer);
  const VoiceId t = play(tap, 1);
  EXPECT_FALSE(mixer().isVoicePlaying(m));
  EXPECT_TRUE(mixer().isVoicePlaying(t));
  const Heard h[] = {{&heard(tap), 4 * kBuffer}};
  EXPECT_TRUE(samplesNear(render(2 * kBuffer), expectedMix(h, 4 * kBuffer, 2 * kBuffer)));
}

// This test builds its own Mixer instead of using the fixture, and no call here feeds the streams.
// It checks voice states, not samples, because thread timing may vary. The mixer goes out of scope
// while three voices still loop, so its shutdown has to cope with streams in use. The lambda
// refers to music, which is declared first and so outlives the mixer.
TEST(StreamFeederThreadTest, PlaysAndShutsDownWithVoicesStillStreaming) {
  const std::string music = oggTone({.seconds = 2});
  Mixer mixer({.stream_above_seconds = 0.2,
               .read_asset = [&](std::string_view) { return std::optional(music); }});
  const SoundAsset asset{"snd_music", "sound/music.ogg", 2};
  std::vector<VoiceId> voices;
  for (int i = 0; i < 4; ++i) voices.push_back(mixer.play(0, asset, 0, true));
  std::vector<float> out(2 * kBuffer);
  for (int i = 0; i < 8; ++i) mixer.render(out.data(), kBuffer);
  mixer.stopVoice(voices[0]);
  mixer.render(out.data(), kBuffer);
  EXPECT_FALSE(mixer.isVoicePlaying(voices[0]));
  EXPECT_TRUE(mixer.isVoicePlaying(voices[1]));
}

}  // namespace
}  // namespace tt::audio::testing
