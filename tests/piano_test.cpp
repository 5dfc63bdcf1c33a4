/*
 * Drives the eight piano keys of the first room through a headless session, checking against the
 * frame number when each note sounds and how its key and title move. Touches are set between
 * steps: one made before frame T is seen in T and sounds in T+1, so tests save frame() first and
 * step afterwards. takePlays() hands over the sounds gathered so far and empties the list, which
 * makes each comparison cover just the frames since the last call. Later tests set a key's timer
 * directly to skip the touch, or combine notes with recording, replay and the sound settings.
 */
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/first_room_button.h"
#include "game/music/first_room_title.h"
#include "game/music/piano_note.h"
#include "game/music/sequencer.h"
#include "tests/support/boot.h"
#include "tests/support/music_screen.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tt {
namespace {

using game::kPianoKeys;

using testing::Play;

std::string soundOf(int key) {
  return std::string(kPianoKeys[static_cast<size_t>(key)].sound);
}

class PianoTest : public testing::MusicScreenTest {
 protected:
  PianoTest() : MusicScreenTest("tt-piano", &game::Ids::firstRoom, "snd_first_room_piano_") {}

  Entity& key(int k) { return entityOf(kPianoKeys[static_cast<size_t>(k)].button); }
  Entity& title(int k) { return entityOf(kPianoKeys[static_cast<size_t>(k)].title); }
  // Puts finger `f` down on (or slides it onto) the middle of key `k`.
  void touchKey(int f, int k) { touch(f, key(k)); }
};

TEST_F(PianoTest, ScreenHoldsEachKeyAndTitleClearOfTheRightEdge) {
  for (int k = 0; k < 8; ++k) {
    ASSERT_EQ(world().count(world().types().find(kPianoKeys[k].button)), 1) << k;
    ASSERT_EQ(world().count(world().types().find(kPianoKeys[k].title)), 1) << k;
    EXPECT_TRUE(key(k).is(world().types().find("firstRoomButton"))) << k;
    EXPECT_TRUE(title(k).is(world().types().find("firstRoomTitle"))) << k;
    EXPECT_LT(key(k).bbox().right, 900) << k;
    // y grows downwards, so a title lies wholly above its key when its bottom is less than the
    // key's top.
    EXPECT_LT(title(k).bbox().bottom, key(k).bbox().top) << k;
    if (k > 0) {
      EXPECT_LE(key(k - 1).bbox().right, key(k).bbox().left) << k;
    }
  }
}

// Each key, tapped at frame T: its own note at T+1, then its frames one per
// game frame from T+2 and back to 0.
TEST_F(PianoTest, TouchSoundsTheKeysNoteInTheNextFrameAndAnimatesIt) {
  for (int k = 0; k < 8; ++k) {
    const uint64_t t = frame();
    touchKey(0, k);
    step();
    // Lifted after a single frame, because a finger held on would retrigger the key and restart
    // the animation counted below.
    lift(0);
    step();
    EXPECT_EQ(takePlays(), (std::vector<Play>{{t + 1, soundOf(k)}})) << k;
    const int frames = key(k).frameCount();
    ASSERT_GT(frames, 1) << k;
    EXPECT_EQ(key(k).frameIndex(), 0) << k;
    // With n frames, index 1 shows at T+2 and index n-1 at T+n; the step after the loop brings 0
    // at T+n+1.
    for (int f = 1; f < frames; ++f) {
      step();
      EXPECT_EQ(key(k).frameIndex(), f) << k;
    }
    step();
    EXPECT_EQ(key(k).frameIndex(), 0) << k;
    steps(10);
  }
}

TEST_F(PianoTest, TouchesAwayFromTheKeysPlayNothing) {
  const Entity& k0 = key(0);
  const Entity::Box box = k0.bbox();
  // This point is inside the bounding box, so a hit test by box alone would sound key 0.
  touchAt(0, box.left + 1, box.top + 1);  // the rounded corner is transparent
  touchAt(1, (key(0).x + key(1).x) / 2, key(0).y - 200);
  touchAt(2, 2000, 2000);
  steps(3);
  EXPECT_TRUE(takePlays().empty());
}

TEST_F(PianoTest, HeldFingerRetriggersEveryTenFrames) {
  const uint64_t t = frame();
  touchKey(3, 2);
  steps(2);
  // Each note takes the key back to its first down frame: it never rests.
  for (int i = 2; i < 32; ++i) {
    step();
    EXPECT_GT(key(2).frameIndex(), 0) << "T+" << i;
    // The index grows by one a frame, so without a retrigger it would pass this bound or fall back
    // to 0.
    EXPECT_LE(key(2).frameIndex(), game::kRetriggerFrames) << "T+" << i;
  }
  const std::string s = soundOf(2);
  EXPECT_EQ(takePlays(), (std::vector<Play>{{t + 1, s}, {t + 11, s}, {t + 21, s}, {t + 31, s}}));
  EXPECT_NE(key(2).timer[2], -1);  // still animating
}

TEST_F(PianoTest, TwoFingersInOneFrameSoundBothAndRecordTheSameStep) {
  game::startRecord(app());
  steps(12);
  const uint64_t t = frame();
  touchKey(0, 1);
  touchKey(1, 5);
  steps(2);
  game::stopRecord(app());
  EXPECT_EQ(takePlays(), (std::vector<Play>{{t + 1, soundOf(1)}, {t + 1, soundOf(5)}}));
  const std::string seq = g().soundSequence;
  // Each note takes four characters: three for the step, then the key's digit. Two notes give
  // eight, with the digits at 3 and 7.
  ASSERT_EQ(seq.size(), 8u) << seq;
  EXPECT_EQ(seq.substr(0, 3), seq.substr(4, 3)) << seq;
  EXPECT_EQ(seq[3], '1');
  EXPECT_EQ(seq[7], '5');
}

TEST_F(PianoTest, SlidingFingerPlaysEachKeyAsItArrives) {
  std::vector<Play> expected;
  for (int k = 0; k < 8; ++k) {
    expected.push_back({frame() + 1, soundOf(k)});
    touchKey(0, k);
    // The finger is never lifted, and three frames on a key are too few for a ten-frame retrigger,
    // so each key sounds once.
    steps(3);
  }
  EXPECT_EQ(takePlays(), expected);
}

// Scale, rise above the start and frame index, by frames since the note.
struct BounceFrame {
  float xscale, rise;
  int frame;
};
// Entry 0 is the frame in which the note sounds. The width shrinks by 0.05 a frame to 0.80, holds
// for one more frame and grows back, while the title rises 5 a frame to 20. Frame 1 lasts one
// frame longer than the movement; the last entry doubles as the state at rest.
constexpr BounceFrame kBounce[] = {
    {0.95f, 5, 1},  {0.90f, 10, 1}, {0.85f, 15, 1}, {0.80f, 20, 1}, {0.80f, 20, 1},
    {0.85f, 15, 1}, {0.90f, 10, 1}, {0.95f, 5, 1},  {1.00f, 0, 1},  {1.00f, 0, 0},
};

void expectBounceFrame(const Entity& t, size_t i) {
  const BounceFrame& b = kBounce[i];
  EXPECT_NEAR(t.xscale, b.xscale, 1e-4) << "frame T+" << i;
  EXPECT_FLOAT_EQ(t.yscale, 1) << "frame T+" << i;
  EXPECT_NEAR(t.ystart - t.y, b.rise, 1e-3) << "frame T+" << i;
  EXPECT_EQ(t.frameIndex(), b.frame) << "frame T+" << i;
}

TEST_F(PianoTest, NoteBouncesItsTitleFrameByFrame) {
  key(4).timer[0] = 1;  // the note sounds in the next frame, T
  for (size_t i = 0; i < std::size(kBounce); ++i) {
    step();
    expectBounceFrame(title(4), i);
    expectBounceFrame(title(3), std::size(kBounce) - 1);  // the others stay at rest
  }
  steps(5);
  expectBounceFrame(title(4), std::size(kBounce) - 1);
}

// A second note, `again` frames after the first, sounds but leaves the
// bounce running as it was.
TEST_F(PianoTest, NoteDuringABounceDoesNotRestartIt) {
  // These hit the bounce while shrinking (1), at its narrowest (3 and 4), growing back (5) and at
  // full size with frame 1 still showing (8).
  for (const size_t again : {1u, 3u, 4u, 5u, 8u}) {
    takePlays();
    key(6).timer[0] = 1;
    for (size_t i = 0; i < std::size(kBounce); ++i) {
      if (i == again) key(6).timer[0] = 1;
      step();
      expectBounceFrame(title(6), i);
    }
    EXPECT_EQ(takePlays().size(), 2u) << again;
    steps(5);
  }
}

TEST_F(PianoTest, UnpausedReplayIgnoresTouchesAndPausedOnePlaysThem) {
  game::startRecord(app());
  // These quiet frames are recorded too, and keep the recorded note out of the 17 replay frames
  // checked for silence below.
  steps(40);
  touchKey(0, 0);
  step();
  lift(0);
  steps(2);
  game::stopRecord(app());
  ASSERT_EQ(g().soundSequence.size(), 4u);
  steps(12);
  takePlays();

  game::playReplay(app());
  steps(2);
  touchKey(0, 6);
  touchKey(1, 7);
  steps(15);
  EXPECT_TRUE(takePlays().empty());

  game::pauseReplay(app());
  const uint64_t t = frame();
  steps(2);  // the fingers stay down
  EXPECT_EQ(takePlays(), (std::vector<Play>{{t + 1, soundOf(6)}, {t + 1, soundOf(7)}}));

  lift(0);
  lift(1);
  step();
  game::continueReplay(app());
  // The cap turns a replay that never ends into a failed check instead of an endless loop.
  for (int i = 0; i < 100 && game::isReplay(app()); ++i) step();
  EXPECT_FALSE(game::isReplay(app()));
  const std::vector<Play> replayed = takePlays();
  ASSERT_EQ(replayed.size(), 1u);
  EXPECT_EQ(replayed[0].sound, soundOf(0));
}

TEST_F(PianoTest, OnlyGameSoundsGatesNotes) {
  struct Case {
    int sound_switch;
    bool game_sounds;
    bool plays;
  };
  for (const Case c : {Case{1, true, true}, Case{0, true, true}, Case{1, false, false}}) {
    g().sound = c.sound_switch;
    g().gameSounds = c.game_sounds;
    touchKey(0, 3);
    steps(2);
    lift(0);
    // The note falls at T+1 and its title rests from nine frames later, T+10; these steps end at
    // T+11.
    steps(10);
    EXPECT_EQ(takePlays().size(), c.plays ? 1u : 0u)
        << "switch " << c.sound_switch << ", gameSounds " << c.game_sounds;
    EXPECT_EQ(title(3).frameIndex(), 0);
  }
}

TEST_F(PianoTest, MissingSoundPlaysNothingButTheNoteIsRecordedAndBounces) {
  static_cast<game::firstRoomKey&>(key(4)).note.sound = kNone;
  game::startRecord(app());
  touchKey(0, 4);
  steps(2);
  // The title already shows frame 1 at T+1, so the bounce starts without a sound to play.
  EXPECT_EQ(title(4).frameIndex(), 1);
  game::stopRecord(app());
  EXPECT_TRUE(takePlays().empty());
  ASSERT_EQ(g().soundSequence.size(), 4u);
  EXPECT_EQ(g().soundSequence.back(), '4');
}

}  // namespace
}  // namespace tt
