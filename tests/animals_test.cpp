#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/sequencer.h"
#include "game/music/third_room_animal.h"
#include "game/music/third_room_button.h"
#include "tests/support/boot.h"
#include "tests/support/music_screen.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace tt {
namespace {

using game::kAnimalKeys;

// The call of each key number, as the sound table gives it.
constexpr std::array<const char*, 8> kCalls = {
    "snd_third_room_cat",  "snd_third_room_dog", "snd_third_room_horse", "snd_third_room_wolf",
    "snd_third_room_duck", "snd_third_room_cow", "snd_third_room_goat",  "snd_third_room_parrot"};

using Call = testing::Play;

class AnimalsTest : public testing::MusicScreenTest {
 protected:
  AnimalsTest() : MusicScreenTest("tt-animals", &game::Ids::thirdRoom, "snd_third_room_") {}

  Entity& button(int k) { return entityOf(kAnimalKeys[static_cast<size_t>(k)].button); }
  game::thirdRoomAnimal& animal(int k) {
    auto* a =
        dynamic_cast<game::thirdRoomAnimal*>(&entityOf(kAnimalKeys[static_cast<size_t>(k)].animal));
    EXPECT_NE(a, nullptr) << k;
    return a ? *a : dummy_animal_;
  }
  float height(int k) { return animal(k).ystart - animal(k).y; }
  // As the play button starts a replay: it shows its running frame, to
  // which the replay's end brings it back from.
  void startReplay() {
    entityOf("playButton").frame = 1;
    game::playReplay(app());
  }

  // A finger down on `e` for one frame.
  void tap(const Entity& e) {
    touch(0, e);
    step();
    lift(0);
  }
  void stepTo(uint64_t f) {
    while (frame() < f) step();
  }

  // Calls sounded since the last take, in order.
  std::vector<Call> takeCalls() { return takePlays(); }

  game::thirdRoomAnimal dummy_animal_;
};

TEST_F(AnimalsTest, ScreenHoldsEachButtonAndAnimalClearOfTheRightEdge) {
  const TypeRegistry& types = world().types();
  EXPECT_EQ(g().animalSpeed, 10);
  for (int k = 0; k < 8; ++k) {
    ASSERT_EQ(world().count(types.find(kAnimalKeys[k].button)), 1) << k;
    ASSERT_EQ(world().count(types.find(kAnimalKeys[k].animal)), 1) << k;
    EXPECT_TRUE(button(k).is(types.find("thirdRoomButton"))) << k;
    EXPECT_TRUE(animal(k).is(types.find("thirdRoomAnimal"))) << k;
    EXPECT_EQ(animal(k).target_obj, types.find(kAnimalKeys[k].button)) << k;
    EXPECT_LT(button(k).bbox().right, 900) << k;
    EXPECT_LT(animal(k).bbox().right, 900) << k;
    EXPECT_LE(animal(k).bbox().bottom, button(k).bbox().top) << k;
    EXPECT_GT(button(k).frameCount(), 1) << k;
    if (k > 0) {
      EXPECT_LE(button(k - 1).bbox().right, button(k).bbox().left) << k;
      EXPECT_LE(animal(k - 1).bbox().right, animal(k).bbox().left) << k;
    }
  }
}

// Key k calls with the k-th sound of the table whether its button or its
// animal is touched, in the frame after the touch.
TEST_F(AnimalsTest, EachKeyCallsWithItsOwnSound) {
  for (int k = 0; k < 8; ++k) {
    for (const bool on_animal : {false, true}) {
      const uint64_t t = frame();
      if (on_animal)
        tap(animal(k));
      else
        tap(button(k));
      steps(40);
      EXPECT_EQ(takeCalls(), (std::vector<Call>{{t + 1, kCalls[k]}}))
          << k << (on_animal ? " animal" : " button");
    }
  }
}

// Counted from the call in frame F: height above the start and frame index.
TEST_F(AnimalsTest, JumpRunsItsFourPhasesFrameByFrame) {
  struct Row {
    int after;  // frames after F
    float height;
    int frame;
  };
  const Row rows[] = {{0, 0, 0},   {1, 10, 0},  {2, 10, 1},  {3, 20, 1},  {4, 30, 1},
                      {5, 40, 1},  {6, 50, 1},  {7, 60, 1},  {8, 70, 1},  {9, 70, 1},
                      {10, 60, 1}, {11, 50, 1}, {12, 40, 1}, {13, 30, 1}, {14, 30, 0},
                      {15, 20, 0}, {16, 10, 0}, {17, 0, 0},  {18, 0, 0},  {25, 0, 0}};
  for (const int k : {0, 4, 7}) {
    const uint64_t f = frame() + 1;
    tap(button(k));
    for (const Row& r : rows) {
      stepTo(f + static_cast<uint64_t>(r.after) + 1);
      EXPECT_FLOAT_EQ(height(k), r.height) << k << " at F+" << r.after;
      EXPECT_EQ(animal(k).frameIndex(), r.frame) << k << " at F+" << r.after;
    }
    EXPECT_EQ(animal(k).y, animal(k).ystart);
    EXPECT_EQ(takeCalls().size(), 1u);
  }
}

// After a call the animal ignores touches until its cooldown has run out in
// F+20; a finger held on the button re-triggers every 10 frames, so it
// calls every 20.
TEST_F(AnimalsTest, CooldownSwallowsCallsForTwentyFrames) {
  struct Case {
    int press_after;  // frames after F at which the animal is touched
    bool calls;
  };
  for (const Case c : {Case{1, false}, Case{12, false}, Case{19, false}, Case{20, true}}) {
    const uint64_t f = frame() + 1;
    tap(button(2));
    stepTo(f + static_cast<uint64_t>(c.press_after));
    tap(animal(2));
    steps(40);
    std::vector<Call> expected = {{f, kCalls[2]}};
    if (c.calls) expected.push_back({f + static_cast<uint64_t>(c.press_after) + 1, kCalls[2]});
    EXPECT_EQ(takeCalls(), expected) << "touched at F+" << c.press_after;
  }

  const uint64_t f = frame() + 1;
  touch(0, button(6));
  steps(45);
  lift(0);
  step();
  EXPECT_EQ(takeCalls(),
            (std::vector<Call>{{f, kCalls[6]}, {f + 20, kCalls[6]}, {f + 40, kCalls[6]}}));
}

// After its last frame the button rests: for 10 frames neither a trigger
// restarts its animation nor a touch on its animal triggers it.
TEST_F(AnimalsTest, ButtonRestsTenFramesAfterItsLastFrame) {
  Entity& b = button(1);
  const int frames = b.frameCount();
  const uint64_t f = frame() + 1;
  tap(b);
  for (int i = 1; i < frames; ++i) {
    stepTo(f + static_cast<uint64_t>(i) + 1);
    EXPECT_EQ(b.frameIndex(), i) << "F+" << i;
  }
  step();
  EXPECT_EQ(b.frameIndex(), 0) << "past its last frame in F+" << frames;
  int restarted_after = 0;
  for (int j = 1; j <= 12 && restarted_after == 0; ++j) {
    session_.step([&](headless::HeadlessPlatform&) { b.runTimer(0); });
    if (b.frameIndex() != 0) restarted_after = j;
  }
  EXPECT_EQ(restarted_after, 11);
  steps(60);
  takeCalls();

  // The rest alone, with the animal idle, keeps its touches away.
  b.timer[3] = game::kButtonRestFrames;
  tap(animal(1));
  steps(9);
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(b.frameIndex(), 0);
  const uint64_t t = frame();
  tap(animal(1));
  step();
  EXPECT_EQ(takeCalls(), (std::vector<Call>{{t + 1, kCalls[1]}}));
}

// While recording, each call is an entry of its key; two buttons touched in
// the same frame share a step. The replay gives each entry back to the
// button of its position, so the same animals call with the same sounds in
// the same frames.
TEST_F(AnimalsTest, RecordingReplaysThroughTheButtonOfEachPosition) {
  game::startRecord(app());
  const uint64_t origin = frame();
  touch(0, button(3));
  touch(1, button(5));
  step();
  lift(0);
  lift(1);
  steps(6);
  tap(animal(7));
  steps(4);
  tap(button(0));
  steps(30);
  game::stopRecord(app());
  EXPECT_EQ(g().soundSequence, "0013001500870130");
  std::vector<Call> live = takeCalls();
  ASSERT_EQ(live.size(), 4u);
  EXPECT_EQ(live[0].frame, origin + 1);
  EXPECT_EQ((std::vector<std::string>{live[0].sound, live[1].sound, live[2].sound, live[3].sound}),
            (std::vector<std::string>{kCalls[3], kCalls[5], kCalls[7], kCalls[0]}));

  ASSERT_TRUE(game::isReplayFromThisRoom(app()));
  startReplay();
  const uint64_t replay_origin = frame();
  for (int i = 0; i < 100 && game::isReplay(app()); ++i) step();
  ASSERT_FALSE(game::isReplay(app()));
  std::vector<Call> replayed = takeCalls();
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(replayed[i].sound, live[i].sound) << i;
    EXPECT_EQ(replayed[i].frame - replay_origin, live[i].frame - origin) << i;
  }

  // Every key, one at a time: the (k+1)-th button animates and its animal
  // calls with the k-th sound and jumps.
  steps(40);
  g().soundSequence = "00000031006200930124015501860217";
  startReplay();
  const uint64_t start = frame();
  for (int k = 0; k < 8; ++k) {
    stepTo(start + static_cast<uint64_t>(3 * k) + 2);
    EXPECT_GT(height(k), 0) << k;
    EXPECT_NE(button(k).frameIndex(), 0) << k;
  }
  steps(40);
  const std::vector<Call> calls = takeCalls();
  ASSERT_EQ(calls.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(calls[k], (Call{start + static_cast<uint64_t>(3 * k), kCalls[k]})) << k;
  }
}

TEST_F(AnimalsTest, TouchesAreIgnoredWhileAReplayRunsUnpaused) {
  g().soundSequence = "8990";
  g().recordedRoom = app().ids.thirdRoom;
  startReplay();
  touch(0, button(2));
  touch(1, button(3));
  steps(15);
  lift(0);
  lift(1);
  step();
  tap(animal(4));
  steps(25);
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(button(2).frameIndex(), 0);

  game::pauseReplay(app());
  const uint64_t t = frame();
  tap(button(2));
  steps(25);
  tap(animal(4));
  steps(25);
  EXPECT_EQ(takeCalls(), (std::vector<Call>{{t + 1, kCalls[2]}, {t + 27, kCalls[4]}}));
  game::stopReplay(app());
}

}  // namespace
}  // namespace tt
