#include "game/music/sequencer.h"
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/music/play_button.h"
#include "game/music/record_button.h"
#include "game/music/sound_controller.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt {
namespace {

using game::App;

using Column = std::array<const char*, 8>;  // key types by key number

constexpr Column kPiano = {"firstRoomDoButton", "firstRoomReButton",  "firstRoomMiButton",
                           "firstRoomFaButton", "firstRoomSolButton", "firstRoomLaButton",
                           "firstRoomSiButton", "firstRoomDo2Button"};
constexpr Column kCats = {"secondRoomBoardFirst",   "secondRoomBoardSecond", "secondRoomBoardThird",
                          "secondRoomBoardFourth",  "secondRoomBoardFifth",  "secondRoomBoardSixth",
                          "secondRoomBoardSeventh", "secondRoomBoardEighth"};
constexpr Column kAnimals = {"thirdRoomButtonFirst",   "thirdRoomButtonSecond",
                             "thirdRoomButtonThird",   "thirdRoomButtonFourth",
                             "thirdRoomButtonFifth",   "thirdRoomButtonSixth",
                             "thirdRoomButtonSeventh", "thirdRoomButtonEighth"};
constexpr std::array<const Column*, 3> kColumns = {&kPiano, &kCats, &kAnimals};

struct Hit {
  int frame;  // relative to the frame the recording or replay started in
  std::string type;
  friend bool operator==(const Hit&, const Hit&) = default;
};

std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << h.type << "@" << h.frame;
}

// Stands in for a key (or a transport button) whose real type is not
// registered: its timer-0 handler is what a tap or a replay moment runs;
// like a real key it records itself. Real keys are seen by the notes they
// sound.
struct Probe : game::Obj {
  int key = -1;  // -1: not a key
  std::vector<Hit>* hits = nullptr;
  const uint64_t* origin = nullptr;

  void onTimer(int n) override {
    if (n != 0 || !hits) return;
    hits->push_back({static_cast<int>(world().frameNumber() - *origin), typeInfo().name});
    if (key >= 0 && game::isRecording(app())) game::recordNote(app(), key);
  }
};

// Stands in for a transport button: a child of the real type, so the
// sequencer's routines reach it, that only logs its timer-0 runs under the
// real type's name.
template <class Real>
struct TransportProbe : Real {
  std::vector<Hit>* hits = nullptr;
  const uint64_t* origin = nullptr;
  const char* label = "";
  void onTimer(int n) override {
    if (n != 0 || !hits) return;
    hits->push_back({static_cast<int>(this->world().frameNumber() - *origin), label});
  }
};
using PlayProbe = TransportProbe<game::playButton>;
using RecordProbe = TransportProbe<game::recordButton>;

platform::RunConfig windowsConfig(const std::filesystem::path& dir) {
  platform::RunConfig c;
  c.system = SystemKind::kWindows;
  c.data_dir = dir;
  return c;
}

class SequencerTest : public ::testing::Test {
 protected:
  SequencerTest() : session_(windowsConfig(dir_.path())) {
    session_.platform().trace().setKeep(true);
    testing::bootToMenu(session_);
    play_probe_ = world().types().add<PlayProbe, game::playButton>("probe_playButton");
    record_probe_ = world().types().add<RecordProbe, game::recordButton>("probe_recordButton");
    if (!game::findSoundController(app()))
      world().create(world().types().find("soundController"), 1, 1, -1);
  }

  App& app() { return session_.app(); }
  World& world() { return session_.world(); }
  game::Globals& g() { return app().g; }
  Schedule* schedule() { return world().scheduleOf(game::findSoundController(app())->id()); }

  void gotoRoom(ScreenId room) { ASSERT_TRUE(testing::moveTo(session_, room)); }
  // A transport button the test can hear: the screen's real ones give way
  // to a probe, so a replay's end does not start it again.
  template <class P>
  Entity* placeTransport(const char* type, TypeId probe) {
    world().forEach(world().types().find(type), [](Entity& e) {
      if (!dynamic_cast<P*>(&e)) e.destroy();
    });
    auto* p = static_cast<P*>(world().create(probe, 0, 0, 0));
    p->hits = &hits_;
    p->origin = &origin_;
    p->label = type;
    return p;
  }
  // A real entity the screen already holds, else a new one.
  Entity* place(const char* type, int key = -1) {
    if (std::string_view(type) == "playButton") return placeTransport<PlayProbe>(type, play_probe_);
    if (std::string_view(type) == "recordButton")
      return placeTransport<RecordProbe>(type, record_probe_);
    const TypeId id = world().types().find(type);
    Entity* e = world().first(id);
    if (e && !dynamic_cast<Probe*>(e)) return e;
    e = world().create(id, 0, 0, 0);
    if (auto* p = dynamic_cast<Probe*>(e)) {
      p->key = key;
      p->hits = &hits_;
      p->origin = &origin_;
    }
    return e;
  }
  std::vector<Entity*> placeKeys(const Column& column) {
    std::vector<Entity*> keys;
    for (int k = 0; k < 8; ++k) keys.push_back(place(column[k], k));
    // An animal button is heard through its animal, which has to be there.
    if (&column == &kAnimals)
      for (const game::AnimalKey& k : game::kAnimalKeys) place(k.animal.data());
    return keys;
  }
  // Starts counting relative frames from the next frame.
  void markOrigin() {
    origin_ = world().frameNumber();
    trace_origin_ = session_.nextFrame();
  }
  void tap(Entity* key) { key->timer[0] = 1; }  // sounds in the next frame, as a touch does
  // Steps until the replay has ended; false when it runs on past `limit`.
  bool runReplayOut(int limit = 1000) {
    for (int i = 0; i < limit && game::isReplay(app()); ++i) session_.step();
    return !game::isReplay(app());
  }
  // The probes' hits and the real keys' notes, by frame; within a frame the
  // notes come first.
  std::vector<Hit> hits() {
    std::vector<Hit> all;
    for (const std::string& line : session_.platform().trace().lines()) {
      const auto j = nlohmann::json::parse(line);
      if (!j.contains("sound_play")) continue;
      for (const game::PianoKey& k : game::kPianoKeys)
        if (j["sound_play"] == k.sound)
          all.push_back({static_cast<int>(j["frame"].get<uint64_t>() - trace_origin_),
                         std::string(k.button)});
      for (const game::AnimalKey& k : game::kAnimalKeys)
        if (j["sound_play"] == k.sound)
          all.push_back({static_cast<int>(j["frame"].get<uint64_t>() - trace_origin_),
                         std::string(k.button)});
      // A board is heard through its cat.
      for (const game::CatKey& k : game::kCatKeys)
        if (j["sound_play"] == k.sound)
          all.push_back(
              {static_cast<int>(j["frame"].get<uint64_t>() - trace_origin_), std::string(k.board)});
    }
    all.insert(all.end(), hits_.begin(), hits_.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const Hit& a, const Hit& b) { return a.frame < b.frame; });
    return all;
  }
  std::vector<Hit> takeHits() {
    std::vector<Hit> all = hits();
    hits_.clear();
    session_.platform().trace().clearLines();
    return all;
  }
  bool logged(std::string_view line) {
    const auto& lines = session_.platform().debugLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  testing::TempDir dir_{"tt-sequencer"};
  app::Session session_;
  std::vector<Hit> hits_;
  uint64_t origin_ = 0;
  uint64_t trace_origin_ = 0;
  TypeId play_probe_ = kNone;
  TypeId record_probe_ = kNone;
};

TEST_F(SequencerTest, EntryPadsTheStepToThreeDigits) {
  EXPECT_TRUE(g().gameSounds);
  struct Case {
    int step, key;
    const char* entry;
  };
  const Case cases[] = {{0, 3, "0003"},   {5, 2, "0052"},   {9, 3, "0093"},
                        {10, 3, "0103"},  {45, 7, "0457"},  {99, 3, "0993"},
                        {100, 3, "1003"}, {312, 0, "3120"}, {900, 3, "9003"}};
  for (const Case& c : cases) {
    game::startRecord(app());
    schedule()->position = c.step;
    game::recordNote(app(), c.key);
    game::stopRecord(app());
    EXPECT_EQ(g().soundSequence, c.entry);
    EXPECT_TRUE(
        logged("recordNote: time = " + std::to_string(c.step) + "; key = " + std::to_string(c.key)))
        << c.entry;
  }
  game::startRecord(app());
  for (const Case& c : {cases[1], cases[4], cases[7]}) {
    schedule()->position = c.step;
    game::recordNote(app(), c.key);
  }
  game::stopRecord(app());
  EXPECT_EQ(g().soundSequence, "005204573120");
  EXPECT_TRUE(logged("Последовательность: 005204573120"));
  EXPECT_TRUE(g().notesList.empty());
}

TEST_F(SequencerTest, StartingARecordingDropsTheLastOneEvenIfNoNoteFollows) {
  gotoRoom(app().ids.firstRoom);
  g().soundSequence = "0052";
  game::startRecord(app());
  EXPECT_EQ(g().soundSequence, "");
  EXPECT_FALSE(game::isReplayExists(app()));
  EXPECT_TRUE(game::isRecording(app()));
  EXPECT_EQ(g().recordedRoom, app().ids.firstRoom);
  EXPECT_TRUE(logged("Запись запущена"));
  session_.steps(20);
  EXPECT_EQ(schedule()->position, 20);
  game::stopRecord(app());
  EXPECT_FALSE(game::isRecording(app()));
  EXPECT_FALSE(game::isReplayExists(app()));
  EXPECT_TRUE(logged("Запись остановлена"));
  EXPECT_TRUE(logged("Последовательность: "));
  EXPECT_FALSE(schedule()->running);
  EXPECT_TRUE(schedule()->empty());
  EXPECT_TRUE(logged("soundController: alarm 1"));
}

// The recorded frames of every note come back on replay, same-frame notes in
// their played order (not the keys' creation order), and the replay ends
// right after its last note.
TEST_F(SequencerTest, ReplaySoundsEachNoteAtItsRecordedFrameThenEnds) {
  gotoRoom(app().ids.firstRoom);
  const std::vector<Entity*> keys = placeKeys(kPiano);
  place("playButton");

  game::startRecord(app());
  markOrigin();
  tap(keys[2]);
  session_.steps(4);
  tap(keys[0]);
  tap(keys[5]);
  session_.steps(8);
  // Run at once at the start of a frame, before its timers: the real keys'
  // notes are stamped with the frame they sound in.
  session_.step([&](headless::HeadlessPlatform&) {
    keys[7]->runTimer(0);
    keys[3]->runTimer(0);
  });
  session_.steps(24);
  tap(keys[1]);
  session_.steps(3);
  game::stopRecord(app());
  EXPECT_EQ(g().soundSequence, "000200400045012701230371");
  const std::vector<Hit> live = takeHits();
  ASSERT_EQ(live.size(), 6u);

  ASSERT_TRUE(game::isReplayFromThisRoom(app()));
  game::playReplay(app());
  markOrigin();
  EXPECT_TRUE(game::isReplay(app()));
  ASSERT_TRUE(runReplayOut());
  std::vector<Hit> replayed = takeHits();
  ASSERT_EQ(replayed.size(), live.size() + 1);
  EXPECT_EQ(replayed.back(), (Hit{live.back().frame, "playButton"}));
  replayed.pop_back();
  EXPECT_EQ(replayed, live);
  EXPECT_EQ(world().frameNumber() - origin_, static_cast<uint64_t>(live.back().frame + 1))
      << "the replay ends in the frame of its last note";
  EXPECT_TRUE(logged("ordinary setting stop replay"));
  EXPECT_TRUE(logged("set_stop play on step = 37"));
  EXPECT_TRUE(logged("entered     qstop replay"));
  EXPECT_TRUE(logged("stopReplay finished"));
  EXPECT_FALSE(schedule()->running);
  EXPECT_TRUE(schedule()->empty());
  session_.steps(40);
  EXPECT_TRUE(takeHits().empty()) << "no stop moment is left behind";
}

TEST_F(SequencerTest, ReplayPicksTheKeysOfTheCurrentScreen) {
  struct Case {
    ScreenId room;
    const char* first;
    const char* last;
  };
  const game::Ids& ids = app().ids;
  const Case cases[] = {{ids.firstRoom, kPiano[0], kPiano[7]},
                        {ids.secondRoom, kCats[0], kCats[7]},
                        {ids.thirdRoom, kAnimals[0], kAnimals[7]},
                        {ids.rm_menu, kAnimals[0], kAnimals[7]}};
  for (const Case& c : cases) {
    gotoRoom(c.room);
    for (const Column* column : kColumns) placeKeys(*column);
    place("playButton");
    g().soundSequence = "00000017";
    game::playReplay(app());
    markOrigin();
    ASSERT_TRUE(runReplayOut());
    EXPECT_EQ(takeHits(), (std::vector<Hit>{{0, c.first}, {1, c.last}, {1, "playButton"}}))
        << app().screenName(c.room);
  }
}

// Fields are read as numbers: a key beyond 7 makes no moment, a field without
// digits reads 0, blanks are dropped; without a complete last entry the
// replay stops 30 steps after the last step read.
TEST_F(SequencerTest, MalformedSequencesReplayWhatTheyCanAndStillEnd) {
  struct Case {
    const char* sequence;
    std::vector<Hit> keys;
    int end;
  };
  const Case cases[] = {
      {"0058", {}, 5},
      {"0059", {}, 5},
      {"12a3", {{12, kPiano[3]}}, 12},
      {"005x", {{5, kPiano[0]}}, 5},
      {"0 52", {{5, kPiano[2]}}, 5},
      {"0052001", {{1, kPiano[0]}, {5, kPiano[2]}}, 31},
      {"", {}, 30},
  };
  gotoRoom(app().ids.firstRoom);
  placeKeys(kPiano);
  place("playButton");
  for (const Case& c : cases) {
    g().soundSequence = c.sequence;
    game::playReplay(app());
    markOrigin();
    ASSERT_TRUE(runReplayOut()) << c.sequence;
    std::vector<Hit> expected = c.keys;
    expected.push_back({c.end, "playButton"});
    EXPECT_EQ(takeHits(), expected) << '"' << c.sequence << '"';
  }
}

TEST_F(SequencerTest, PauseHoldsThePositionUntilContinued) {
  gotoRoom(app().ids.firstRoom);
  placeKeys(kPiano);
  place("playButton");
  g().soundSequence = "01000201";
  game::playReplay(app());
  markOrigin();
  session_.steps(5);
  game::pauseReplay(app());
  EXPECT_TRUE(logged("Реплей приостановлен"));
  session_.steps(50);
  EXPECT_EQ(schedule()->position, 5);
  EXPECT_TRUE(schedule()->running);
  EXPECT_TRUE(game::isReplay(app()));
  EXPECT_TRUE(hits().empty());
  game::continueReplay(app());
  EXPECT_TRUE(logged("Реплей возобновлен"));
  EXPECT_FALSE(g().pausedReplay);
  ASSERT_TRUE(runReplayOut());
  EXPECT_EQ(takeHits(), (std::vector<Hit>{{60, kPiano[0]}, {70, kPiano[1]}, {70, "playButton"}}));

  // The record button stops a paused replay before it records.
  game::playReplay(app());
  session_.steps(3);
  game::pauseReplay(app());
  if (game::isReplay(app())) game::stopReplay(app());
  EXPECT_FALSE(g().pausedReplay);
  EXPECT_FALSE(game::isReplay(app()));
  EXPECT_EQ(schedule()->speed, 1);
  EXPECT_TRUE(hits().empty()) << "a paused play button already shows idle";
  game::startRecord(app());
  session_.steps(4);
  EXPECT_EQ(schedule()->position, 4);
}

TEST_F(SequencerTest, RecordingStopsItselfAtStep900) {
  gotoRoom(app().ids.thirdRoom);
  const std::vector<Entity*> keys = placeKeys(kAnimals);
  Entity* record = place("recordButton");
  record->frame = 1;
  game::startRecord(app());
  session_.steps(898);
  tap(keys[6]);
  session_.steps(2);
  EXPECT_TRUE(game::isRecording(app()));
  EXPECT_EQ(record->frame, 1);
  session_.step();
  EXPECT_FALSE(game::isRecording(app()));
  EXPECT_EQ(record->frame, 0);
  EXPECT_EQ(g().soundSequence, "8986");
  EXPECT_FALSE(schedule()->running);
  EXPECT_TRUE(schedule()->empty());
}

// A recording keeps running when the child leaves its screen; a new one
// started elsewhere joins the entries gathered so far.
TEST_F(SequencerTest, RecordingAcrossScreensJoinsTheEarlierEntries) {
  const game::Ids& ids = app().ids;
  gotoRoom(ids.firstRoom);
  game::startRecord(app());
  session_.steps(3);
  tap(placeKeys(kPiano)[2]);
  session_.step();
  gotoRoom(ids.secondRoom);
  std::vector<Entity*> boards = placeKeys(kCats);
  tap(boards[5]);
  session_.step();
  EXPECT_EQ(g().notesList, (std::vector<std::string>{"0032", "0055"}));

  game::startRecord(app());
  EXPECT_EQ(g().notesList.size(), 2u) << "a restart keeps the gathered entries";
  session_.steps(2);
  tap(boards[1]);
  session_.step();
  game::stopRecord(app());
  EXPECT_EQ(g().soundSequence, "003200550021");

  struct Case {
    ScreenId room;
    bool fromHere;
  };
  for (const Case& c :
       {Case{ids.secondRoom, true}, Case{ids.firstRoom, false}, Case{ids.thirdRoom, false}}) {
    if (app().screen() != c.room) gotoRoom(c.room);
    EXPECT_EQ(game::isReplayFromThisRoom(app()), c.fromHere) << app().screenName(c.room);
  }
}

// The sequencer gone in the middle of a recording: notes still count, and
// the stop still returns to idle; nothing new starts.
TEST_F(SequencerTest, WithoutSequencerNotesRecordStepZeroAndNothingStarts) {
  gotoRoom(app().ids.firstRoom);
  game::startRecord(app());
  session_.steps(7);
  world().forEach(world().types().find("soundController"), [](Entity& e) { e.destroy(); });
  ASSERT_EQ(game::findSoundController(app()), nullptr);
  game::recordNote(app(), 4);
  game::stopRecord(app());
  EXPECT_FALSE(game::isRecording(app()));
  EXPECT_EQ(g().soundSequence, "0004");

  game::startRecord(app());
  EXPECT_FALSE(game::isRecording(app()));
  EXPECT_EQ(g().soundSequence, "0004");
  game::playReplay(app());
  EXPECT_FALSE(game::isReplay(app()));
  game::pauseReplay(app());
  EXPECT_FALSE(g().pausedReplay);
  session_.steps(2);
}

}  // namespace
}  // namespace tt
