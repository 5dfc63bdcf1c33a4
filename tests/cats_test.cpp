/*
 * Drives the second room's eight boards and cats by touches, timers and replayed sequences, and
 * checks which sounds play, in which frame, and how the cats move. A finger on a board or its cat,
 * a timer set by hand and a sequence entry all end in the same press: the board and cat change
 * image, the cat jumps and its sound plays. Before a step, frame() is the number of the frame that
 * step will run, and expected plays are counted from it. takePlays hands over the plays since its
 * last call, so each test or round compares only its own.
 */
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/cat_note.h"
#include "game/music/second_room_board.h"
#include "game/music/second_room_cat.h"
#include "game/music/sequencer.h"
#include "tests/support/boot.h"
#include "tests/support/music_screen.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tt {
namespace {

using game::kCatKeys;

using testing::Play;

// Keys run from 0 to 7. There is no range check, and the cast would turn a negative key into a
// huge index.
std::string soundOf(int key) {
  return std::string(kCatKeys[static_cast<size_t>(key)].sound);
}

// Any finger reaches the cats.
class CatsTest : public testing::MusicScreenTest {
 protected:
  CatsTest() : MusicScreenTest("tt-cats", &game::Ids::secondRoom, "snd_second_room_") {}

  Entity& board(int k) { return entityOf(kCatKeys[static_cast<size_t>(k)].board); }
  Entity& cat(int k) { return entityOf(kCatKeys[static_cast<size_t>(k)].cat); }
};

TEST_F(CatsTest, ScreenHoldsEachBoardWithItsCatOnItClearOfTheRightEdge) {
  const TypeId board_base = world().types().find("secondRoomBoard");
  const TypeId cat_base = world().types().find("secondRoomCat");
  for (int k = 0; k < 8; ++k) {
    const TypeId board_type = world().types().find(kCatKeys[k].board);
    ASSERT_EQ(world().count(board_type), 1) << k;
    ASSERT_EQ(world().count(world().types().find(kCatKeys[k].cat)), 1) << k;
    EXPECT_TRUE(board(k).is(board_base)) << k;
    EXPECT_TRUE(cat(k).is(cat_base)) << k;
    // The cat names its board by type; a touch on the cat has to reach the board through this
    // link.
    EXPECT_EQ(static_cast<game::secondRoomCat&>(cat(k)).target_obj, board_type) << k;
    const Entity::Box b = board(k).bbox(), c = cat(k).bbox();
    EXPECT_LT(b.right, 900) << k;
    // Integer division: the limit is 287, so each board lies wholly in the lower half of the room.
    EXPECT_GT(b.top, 575 / 2) << k;
    EXPECT_GT(c.bottom, b.top) << k << ": the cat stands on its board";
    // Together with the check before it, this puts the cat's lower edge within the upper half of
    // the board.
    EXPECT_LT(c.bottom, (b.top + b.bottom) / 2) << k;
    EXPECT_GT(board(k).x, c.left) << k;
    EXPECT_LT(board(k).x, c.right) << k;
    EXPECT_LT(cat(k).depth, board(k).depth) << k << ": drawn over its board";
    ASSERT_EQ(board(k).frameCount(), 2) << k;
    ASSERT_EQ(cat(k).frameCount(), 2) << k;
    if (k > 0) {
      // Boards run from left to right in key order; edges may touch but not overlap.
      EXPECT_LE(board(k - 1).bbox().right, b.left) << k;
    }
  }
}

// Frames since the board's press: how far the cat is above its start, and
// the frames of cat and board. The fourth cat rises and falls a frame later.
struct JumpFrame {
  float rise;
  int cat_frame, board_frame;
};
// The cat rises 6 a frame to 48 at B+8, stays there for one more frame and is back at B+17. Both
// images show frame 1 for the 17 frames from B to B+16, and the resting rows at the end catch a
// jump or press that starts again.
constexpr JumpFrame kJump[] = {
    {0, 1, 1},  {6, 1, 1},  {12, 1, 1}, {18, 1, 1}, {24, 1, 1}, {30, 1, 1}, {36, 1, 1},
    {42, 1, 1}, {48, 1, 1}, {48, 1, 1}, {42, 1, 1}, {36, 1, 1}, {30, 1, 1}, {24, 1, 1},
    {18, 1, 1}, {12, 1, 1}, {6, 1, 1},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},
};

TEST_F(CatsTest, TouchPressesTheBoardAndTheCatSingsOnceAndJumps) {
  for (int k = 0; k < 8; ++k) {
    // The touch goes in during the step of frame b - 1 and the board answers one frame later, so b
    // is the B of the table. The finger is lifted before B runs, which leaves a single press.
    const uint64_t b = frame() + 1;
    touch(1, board(k));
    step();
    lift(1);
    const int late = k == game::kFourthCatKey ? 1 : 0;
    for (size_t i = 0; i < std::size(kJump); ++i) {
      step();
      const JumpFrame& j = kJump[i];
      // Only the height is shifted for the fourth cat, not the images. At B+17 it is still 6 up,
      // taken from row 16, while its image is already back to 0 from row 17.
      const float rise = kJump[i < static_cast<size_t>(late) ? 0 : i - late].rise;
      EXPECT_FLOAT_EQ(cat(k).ystart - cat(k).y, rise) << "cat " << k << ", B+" << i;
      EXPECT_EQ(cat(k).frameIndex(), j.cat_frame) << "cat " << k << ", B+" << i;
      EXPECT_EQ(board(k).frameIndex(), j.board_frame) << "cat " << k << ", B+" << i;
      EXPECT_EQ(cat((k + 1) % 8).y, cat((k + 1) % 8).ystart) << "the others stay put";
    }
    EXPECT_EQ(cat(k).x, cat(k).xstart);
    EXPECT_EQ(takePlays(), (std::vector<Play>{{b, soundOf(k)}})) << k;
  }
}

// The finger is never lifted, so the repeats come from the board's own polling. The 62 steps run
// frames T to T+61, just far enough to include the fourth press.
TEST_F(CatsTest, HeldFingerPressesTheBoardEveryTwentyFrames) {
  const uint64_t t = frame();
  touch(2, board(5));
  std::vector<int> pressed;
  for (int i = 0; i < 62; ++i) {
    step();
    pressed.push_back(board(5).frameIndex());
  }
  const std::string s = soundOf(5);
  EXPECT_EQ(takePlays(), (std::vector<Play>{{t + 1, s}, {t + 21, s}, {t + 41, s}, {t + 61, s}}));
  // Step T only delivers the touch, so counting starts at T+1. The board is down for 17 frames of
  // every 20: T+1 to T+17 pressed, T+18 to T+20 up, pressed again at T+21.
  for (int i = 1; i < 62; ++i)
    EXPECT_EQ(pressed[static_cast<size_t>(i)], (i - 1) % 20 < 17 ? 1 : 0) << "T+" << i;
}

// The board is pressed in frame B; a touch `at` frames later, on the board
// (by a second finger, the poll) or on the cat (the primary finger, the
// press handler), presses it again only once the hold is over.
TEST_F(CatsTest, TouchDuringTheHoldDoesNothingAndRightAfterItPressesAgain) {
  struct Case {
    bool on_cat;
    int at;
    std::vector<int> presses;  // frames after B
  };
  const Case cases[] = {
      {false, 12, {0}}, {false, 16, {0}}, {false, 17, {0, 18}},
      {true, 1, {0}},   {true, 16, {0}},  {true, 17, {0, 18}},
  };
  constexpr int kHold = game::kBoardHoldFrames;
  for (const Case& c : cases) {
    // Setting the timer to 1 makes the next step the press itself, so B is the current frame,
    // without the one-frame delay of a touch.
    board(2).timer[0] = 1;
    const uint64_t b = frame();
    // 41 steps leave room for a second press at B+18 and its whole jump, which ends at B+35; the
    // cat must be back at its start before the next case.
    for (int i = 0; i <= 40; ++i) {
      if (i == c.at) c.on_cat ? touch(0, cat(2)) : touch(1, board(2));
      if (i == c.at + 1) lift(c.on_cat ? 0 : 1);
      step();
      if (i == kHold - 1) {
        EXPECT_EQ(board(2).frameIndex(), 1) << "the hold runs its full length";
      }
    }
    std::vector<Play> expected;
    // A touch at B+17 presses at B+18, one frame later as with any touch; one at B+16 is still
    // within the hold and is dropped, not kept for later.
    for (const int p : c.presses) expected.push_back({b + static_cast<uint64_t>(p), soundOf(2)});
    EXPECT_EQ(takePlays(), expected) << (c.on_cat ? "cat" : "board") << " at B+" << c.at;
    EXPECT_EQ(cat(2).y, cat(2).ystart);
  }
}

// A cat makes no sound and does not change image by itself: the press belongs to the board, so
// with the board destroyed a touch on the cat must come to nothing.
TEST_F(CatsTest, CatWithoutItsBoardIgnoresTouches) {
  board(4).destroy();
  touch(0, cat(4));
  steps(3);
  EXPECT_TRUE(takePlays().empty());
  EXPECT_EQ(cat(4).frameIndex(), 0);
}

TEST_F(CatsTest, OnlyGameSoundsGatesTheSoundAndTheNoteIsRecordedAnyway) {
  for (const bool sounds : {true, false}) {
    g().gameSounds = sounds;
    game::startRecord(app());
    board(6).timer[0] = 1;
    steps(2);
    game::stopRecord(app());
    EXPECT_EQ(takePlays().size(), sounds ? 1u : 0u) << sounds;
    // One note is four characters, three for the step and the last for the key, so a single press
    // gives a length of 4 whether or not it sounded.
    ASSERT_EQ(g().soundSequence.size(), 4u) << sounds;
    EXPECT_EQ(g().soundSequence.back(), '6') << sounds;
    // Lets the hold run out, so the second round's press is not ignored.
    steps(20);
  }
}

// Notes come back at the frames they were played in, relative to the start
// of the recording and of the replay, through the cats' entry routines.
TEST_F(CatsTest, TwoBoardsInOneFrameRecordTheSameStepAndReplayAsPlayed) {
  game::startRecord(app());
  const uint64_t rec = frame();
  steps(12);
  touch(1, board(1));
  touch(2, board(6));
  step();
  lift(1);
  lift(2);
  steps(9);
  touch(0, cat(3));
  step();
  lift(0);
  steps(4);
  game::stopRecord(app());
  const std::string seq = g().soundSequence;
  ASSERT_EQ(seq.size(), 12u) << seq;
  EXPECT_EQ(seq.substr(0, 3), seq.substr(4, 3)) << seq;
  // The key is the last character of each four-character note: boards 1 and 6 pressed in one
  // frame, in that order, then 3 from its cat.
  EXPECT_EQ(std::string({seq[3], seq[7], seq[11]}), "163") << seq;
  const std::vector<Play> live = takePlays();
  ASSERT_EQ(live.size(), 3u);
  // The last live press must be over before the replay, or its hold would swallow a replayed note
  // and its image would be mistaken for the replay's.
  steps(30);

  ASSERT_TRUE(game::isReplayFromThisRoom(app()));
  game::playReplay(app());
  const uint64_t rep = frame();
  for (int i = 0; i < 100 && game::isReplay(app()); ++i) step();
  EXPECT_FALSE(game::isReplay(app()));
  std::vector<Play> replayed = takePlays();
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(replayed[i].sound, live[i].sound) << i;
    // Both sides are offsets from their own start, so the check holds whatever frame the replay
    // begins in.
    EXPECT_EQ(replayed[i].frame - rep, live[i].frame - rec) << i;
  }
  EXPECT_EQ(board(3).frameIndex(), 1) << "the replay ends at the last press";
  EXPECT_EQ(cat(3).frameIndex(), 1);
}

// Entries of one board `gap` steps apart: inside the hold the second is
// ignored; from its last frame on it presses again, and the cat jumps anew.
TEST_F(CatsTest, ReplayedPressInsideTheHoldIsIgnored) {
  struct Case {
    const char* sequence;
    std::vector<int> presses;  // frames after the first
  };
  // Each sequence is two notes of key 0: "00000170" is step 000 and step 017. A replayed note
  // presses without a touch's delay, so the earliest second press is 17 frames after the first,
  // against 18 for a finger.
  const Case cases[] = {
      {"00000050", {0}},
      {"00000160", {0}},
      {"00000170", {0, 17}},
      {"00000180", {0, 18}},
  };
  for (const Case& c : cases) {
    g().soundSequence = c.sequence;
    game::playReplay(app());
    std::vector<Play> expected;
    float peak = 0;
    uint64_t first = 0;
    for (int i = 0; i < 60; ++i) {
      step();
      // Finds the frame of the first press from the cat's image; 0 stands for not yet seen. After
      // a step, frame() - 1 is the frame just run.
      if (first == 0 && cat(0).frameIndex() == 1) first = frame() - 1;
      // The first jump is back at 0 by first + 17, so any height after that belongs to the second
      // one.
      if (first != 0 && frame() - 1 > first + 17) peak = std::max(peak, cat(0).ystart - cat(0).y);
    }
    EXPECT_FALSE(game::isReplay(app()));
    for (const int p : c.presses)
      expected.push_back({first + static_cast<uint64_t>(p), soundOf(0)});
    EXPECT_EQ(takePlays(), expected) << c.sequence;
    if (c.presses.size() > 1) {
      EXPECT_EQ(peak, 48) << c.sequence << ": the second jump";
    }
    EXPECT_EQ(cat(0).y, cat(0).ystart) << c.sequence;
    EXPECT_EQ(board(0).frameIndex(), 0) << c.sequence;
  }
}

TEST_F(CatsTest, UnpausedReplayIgnoresTouchesAndPausedOnePlaysThem) {
  // One note of key 0 at step 040, far enough off that the replay is still running, and silent,
  // during the 16 steps of touches.
  g().soundSequence = "0400";
  g().recordedRoom = app().ids.secondRoom;
  game::playReplay(app());
  steps(2);
  touch(0, cat(5));
  touch(1, board(7));
  steps(2);
  lift(0);
  lift(1);
  steps(12);
  EXPECT_TRUE(takePlays().empty());
  // No press may be left pending on the board, or it would sound as soon as the replay is paused.
  EXPECT_EQ(board(5).timer[0], -1);

  game::pauseReplay(app());
  const uint64_t t = frame();
  touch(0, cat(5));
  touch(1, board(7));
  step();
  lift(0);
  lift(1);
  step();
  EXPECT_EQ(takePlays(), (std::vector<Play>{{t + 1, soundOf(5)}, {t + 1, soundOf(7)}}));

  game::continueReplay(app());
  // The limit keeps a replay that never ends from hanging the test; the check after the loop then
  // reports it.
  for (int i = 0; i < 100 && game::isReplay(app()); ++i) step();
  EXPECT_FALSE(game::isReplay(app()));
  const std::vector<Play> replayed = takePlays();
  ASSERT_EQ(replayed.size(), 1u);
  EXPECT_EQ(replayed[0].sound, soundOf(0));
}

}  // namespace
}  // namespace tt
