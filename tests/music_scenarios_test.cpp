// Scenario runs of the three music screens, as QA drives them: the menu
// button and the keys are touched where a probe session finds them, and the
// run is judged by its trace alone.
#include "app/headless_session.h"
#include "app/runner.h"
#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tt::app {
namespace {

using Line = nlohmann::ordered_json;

// A position in window pixels, the unit that touches are given in.
struct Point {
  float x = 0, y = 0;
};

// A note and the frame it sounded in. The default ordering compares the frame first and then the
// name, which gives plays() a fixed order for notes of the same frame.
struct Play {
  uint64_t frame;
  std::string sound;
  friend bool operator==(const Play&, const Play&) = default;
  friend auto operator<=>(const Play&, const Play&) = default;
};

// Lets a failed comparison print readable entries, such as a sound name followed by @120.
std::ostream& operator<<(std::ostream& os, const Play& p) {
  return os << p.sound << "@" << p.frame;
}

struct Screen {
  const char* name;
  // A pointer to member, because the room id is looked up in the ids of whichever session is
  // running.
  ScreenId game::Ids::*room;
  const char* menu_button;
  // Runs parallel to sounds: the key at index k sounds the note at index k, and the tests address
  // both by that number.
  std::vector<std::string_view> keys;    // key types, by key number
  std::vector<std::string_view> sounds;  // the keys' notes
  int repeat;                            // frames between the notes of a held finger
};

// Collects one member of each row of a key table, in table order. The views do not own their text,
// so the table must outlive them.
template <class Keys, class Member>
std::vector<std::string_view> column(const Keys& keys, Member member) {
  std::vector<std::string_view> out;
  for (const auto& k : keys) out.push_back(k.*member);
  return out;
}

// The probes and the scripted runs share this setup. Positions and frame numbers found in a probe
// hold for the run because both start alike in an empty folder.
platform::RunConfig configIn(const std::filesystem::path& dir) {
  platform::RunConfig c;
  c.system = SystemKind::kWindows;
  c.data_dir = dir;
  return c;
}

// Maps the entity's position from room units to window pixels: the offset within the view is
// scaled to the port and the port's origin is added. With a view 640 wide at 0 and a port 1280
// wide at 0, x = 100 becomes 200.
Point pixelOf(const World& w, const Entity& e) {
  const ViewPort& v = w.view;
  return {v.port_x + (e.x - v.x) * v.port_w / v.w, v.port_y + (e.y - v.y) * v.port_h / v.h};
}

// Where the run will find things: a session booted like the run, tapping the
// menu button on the first settled frame, up to the first settled frame on
// the music screen.
struct Layout {
  uint64_t menu_tap = 0;
  Point menu_button;
  uint64_t settled = 0;
  std::vector<Point> keys;
  Point record, play;
};

// Walks a throwaway session to the music screen and notes where and when things appear. A missing
// entity is recorded as a test failure and gives nullopt, so the caller has to check before using
// the layout.
std::optional<Layout> probe(const Screen& s) {
  testing::TempDir dir("tt-scenario-probe");
  Session session(configIn(dir.path()));
  if (!testing::bootToMenu(session)) return std::nullopt;
  World& w = session.world();
  const Entity* button = w.first(w.types().find(s.menu_button));
  if (!button) {
    ADD_FAILURE() << "no " << s.menu_button << " on the menu";
    return std::nullopt;
  }
  Layout l;
  // Read before stepping, so it names the frame in which the touch below takes effect. The script
  // later presses in that same frame.
  l.menu_tap = session.nextFrame();
  l.menu_button = pixelOf(w, *button);
  // Down in one frame and up in the next, just as ScriptBuilder::tap does it. A different length
  // here could shift the settled frame away from that of the run.
  session.step(
      [&](headless::HeadlessPlatform& p) { p.touch(0, l.menu_button.x, l.menu_button.y, true); });
  session.step([](headless::HeadlessPlatform& p) { p.release(0); });
  if (!testing::stepUntilSettledOn(session, session.app().ids.*s.room)) return std::nullopt;
  l.settled = session.nextFrame();
  for (std::string_view type : s.keys) {
    const Entity* e = w.first(w.types().find(type));
    if (!e) {
      ADD_FAILURE() << "no " << type << " on " << s.name;
      return std::nullopt;
    }
    l.keys.push_back(pixelOf(w, *e));
  }
  const Entity* rec = w.first(w.types().find("recordButton"));
  const Entity* play = w.first(w.types().find("playButton"));
  if (!rec || !play) {
    ADD_FAILURE() << "no transport buttons on " << s.name;
    return std::nullopt;
  }
  l.record = pixelOf(w, *rec);
  l.play = pixelOf(w, *play);
  return l;
}

// Gathers touches and dumps for a scripted run. Actions may be added in any order of frames,
// because done() sorts them.
class ScriptBuilder {
 public:
  void down(uint64_t frame, int pointer, Point at) {
    add(frame, platform::TouchAction{pointer, true, at.x, at.y});
  }
  void up(uint64_t frame, int pointer) {
    add(frame, platform::TouchAction{pointer, false, {}, {}});
  }
  // The shortest press: down in the given frame and up in the one after it.
  void tap(uint64_t frame, int pointer, Point at) {
    down(frame, pointer, at);
    up(frame + 1, pointer);
  }
  void dump(uint64_t frame) { add(frame, platform::DumpAction{}); }
  platform::Script done() {
    // A stable sort keeps actions of the same frame in the order they were added.
    std::stable_sort(script_.steps.begin(), script_.steps.end(),
                     [](const platform::ScriptStep& a, const platform::ScriptStep& b) {
                       return a.frame < b.frame;
                     });
    // Moves the script out, so a builder serves for one run.
    return std::move(script_);
  }

 private:
  void add(uint64_t frame, platform::ScriptAction action) {
    // Steps are numbered from 1 in the order of adding, so after sorting these numbers need not
    // rise with the frames.
    script_.steps.push_back({frame, static_cast<int>(script_.steps.size()) + 1, std::move(action)});
  }
  platform::Script script_;
};

// The parsed trace of one run, with the searches that the tests judge it by.
struct Traced {
  std::vector<Line> trace;

  // The keys' notes sounded in frames [from, to).
  std::vector<Play> plays(const Screen& s, uint64_t from, uint64_t to) const {
    std::vector<Play> out;
    for (const Line& l : trace) {
      const auto it = l.find("sound_play");
      if (it == l.end()) continue;
      const std::string name = *it;
      const uint64_t f = l["frame"];
      // The end is excluded, so windows that adjoin never count a note twice.
      if (f < from || f >= to) continue;
      // Sounds outside the screen's own list are passed over, so effects such as a button's sound
      // do not upset the comparison.
      if (std::find(s.sounds.begin(), s.sounds.end(), name) == s.sounds.end()) continue;
      out.push_back({f, name});
    }
    // Notes of one frame may be traced in either order; sorting makes the result independent of
    // that.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Gives the frame of the first log line that starts with the prefix, or nullopt if there is
  // none. Later matches are not looked at.
  std::optional<uint64_t> logFrame(std::string_view prefix) const {
    for (const Line& l : trace) {
      const auto it = l.find("log");
      if (it != l.end() && it->get<std::string>().starts_with(prefix)) return l["frame"];
    }
    return std::nullopt;
  }
  // The dumped state of frame `frame`.
  const Line* state(uint64_t frame) const {
    for (const Line& l : trace)
      if (l.contains("state") && l["frame"] == frame) return &l["state"];
    // Null if that frame was not dumped. Otherwise the pointer leads into the trace and lasts as
    // long as the trace is left unchanged.
    return nullptr;
  }
};

// Finds the first entity of the type in a dumped state, or null. The result points into that
// state.
const Line* entityOf(const Line& state, std::string_view type) {
  for (const Line& e : state["entities"])
    if (e["type"] == type) return &e;
  return nullptr;
}

// Each screen, in one run: a tap at T sounds at T+1; a held finger repeats
// its note; two fingers in one frame sound both; play without a recording
// springs back; a recording made with the transport buttons replays its
// notes at the steps they were played.
TEST(MusicScenariosTest, EachScreenPlaysHoldsRecordsAndReplaysThroughItsKeys) {
  const Screen screens[] = {
      {"firstRoom", &game::Ids::firstRoom, "btn_game1",
       column(game::kPianoKeys, &game::PianoKey::button),
       column(game::kPianoKeys, &game::PianoKey::sound), 10},
      {"secondRoom", &game::Ids::secondRoom, "btn_game2",
       column(game::kCatKeys, &game::CatKey::board), column(game::kCatKeys, &game::CatKey::sound),
       20},
      {"thirdRoom", &game::Ids::thirdRoom, "btn_game3",
       column(game::kAnimalKeys, &game::AnimalKey::button),
       column(game::kAnimalKeys, &game::AnimalKey::sound), 20},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    const std::optional<Layout> layout = probe(s);
    ASSERT_TRUE(layout.has_value());
    const Layout& l = *layout;
    const auto note = [&](int k) { return std::string(s.sounds[static_cast<size_t>(k)]); };

    ScriptBuilder b;
    b.tap(l.menu_tap, 0, l.menu_button);
    // A few frames after the screen has settled; all later times are built up from this one, so
    // moving it moves the whole script.
    const uint64_t tap = l.settled + 5;
    b.tap(tap, 0, l.keys[0]);
    const uint64_t hold = tap + 40;
    // Long enough for three notes: with a repeat of 10 the finger lifts at hold + 25, after notes
    // at hold + 1, + 11 and + 21.
    const uint64_t hold_end = hold + 2 * static_cast<uint64_t>(s.repeat) + 5;
    b.down(hold, 0, l.keys[3]);
    b.up(hold_end, 0);
    const uint64_t two = hold_end + 40;
    // Two different pointers go down in the same frame, on keys 1 and 6.
    b.down(two, 1, l.keys[1]);
    b.down(two, 2, l.keys[6]);
    b.up(two + 1, 1);
    b.up(two + 1, 2);
    const uint64_t empty_play = two + 40;
    b.tap(empty_play, 0, l.play);
    const uint64_t released = empty_play + 1;
    // One dump catches the play button while still pressed in, the other after it has sprung back.
    b.dump(released + 10);
    b.dump(released + 41);
    const uint64_t record = released + 60;
    b.tap(record, 0, l.record);
    // Recording starts 19 frames after the press; the notes fall inside it.
    const uint64_t live_a = record + 30, live_b = record + 45;
    b.tap(live_a, 0, l.keys[2]);
    b.tap(live_b, 1, l.keys[5]);
    // Pressed after both live notes, so it ends the recording and starts the replay.
    const uint64_t play = record + 70;
    b.tap(play, 0, l.play);
    // Leaves 120 frames for the replay to sound both notes before the run stops.
    const uint64_t end = play + 120;

    testing::TempDir data("tt-scenario-run");
    platform::RunOptions o;
    o.config = configIn(data.path());
    o.frames = end;
    o.script = b.done();
    // Sends the trace to the output stream, from which it is parsed below.
    o.trace = "-";
    o.trace_debug = true;
    std::ostringstream out, err;
    ASSERT_EQ(runScenario(o, out, err), 0) << err.str();
    Traced r;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.trace.push_back(Line::parse(line));

    // Neither the boot, the menu nor the arrival on the screen may sound a key's note.
    EXPECT_TRUE(r.plays(s, 0, tap).empty());
    // The window reaches up to the next press, so a second note from the same tap would fail the
    // check as well.
    EXPECT_EQ(r.plays(s, tap, hold), (std::vector<Play>{{tap + 1, note(0)}}));
    std::vector<Play> held;
    // Starts one frame after the press and advances by the repeat, up to the frame of the release.
    for (uint64_t f = hold + 1; f <= hold_end; f += static_cast<uint64_t>(s.repeat))
      held.push_back({f, note(3)});
    EXPECT_EQ(r.plays(s, hold, two), held);
    std::vector<Play> both = {{two + 1, note(1)}, {two + 1, note(6)}};
    // Needed because plays() returns its notes sorted by name within a frame, and the names need
    // not follow the key numbers.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(r.plays(s, two, empty_play), both);

    EXPECT_TRUE(r.plays(s, empty_play, record).empty());
    // The button shows frame 1 ten frames after the release and is back at frame 0 by 41, and in
    // neither state is a replay running.
    for (const auto& [frame, expected] : {std::pair{released + 10, 1}, {released + 41, 0}}) {
      const Line* state = r.state(frame);
      ASSERT_NE(state, nullptr) << frame;
      EXPECT_EQ((*state)["globals"]["soundReplay"], false) << frame;
      const Line* button = entityOf(*state, "playButton");
      ASSERT_NE(button, nullptr) << frame;
      EXPECT_EQ((*button)["frame"], expected) << "released +" << frame - released;
    }
    // The loop above has already asserted that this state and its button exist, so neither pointer
    // is null here.
    const Line* rested = entityOf(*r.state(released + 41), "playButton");
    EXPECT_EQ((*rested)["xscale"], 1);

    // The log text is Russian for "recording started". Both searches match the wording of the
    // game's log lines, so changing that text breaks this test.
    const std::optional<uint64_t> rec_start = r.logFrame("Запись запущена");
    const std::optional<uint64_t> rep_start = r.logFrame("set_stop play on step");
    ASSERT_TRUE(rec_start.has_value());
    ASSERT_TRUE(rep_start.has_value());
    // Notes still sound live while they are being recorded.
    EXPECT_EQ(r.plays(s, record, play),
              (std::vector<Play>{{live_a + 1, note(2)}, {live_b + 1, note(5)}}));
    // Each note keeps its distance from the start of the recording. If that start is record + 19,
    // the notes sounded at record + 31 and record + 46 come 12 and 27 steps into the replay.
    EXPECT_EQ(r.plays(s, play, end),
              (std::vector<Play>{{*rep_start + (live_a + 1 - *rec_start), note(2)},
                                 {*rep_start + (live_b + 1 - *rec_start), note(5)}}));
  }
}

// The touchable things of one screen and the note each sounds: a key (or
// board, or animal button) and, where it has one, its figure.
struct Touchable {
  std::string_view type;
  std::string_view sound;
};

// Touch points in window pixels: each touchable's, and spots on the
// background that no entity covers, where resting fingers do nothing.
struct TouchMap {
  uint64_t menu_tap = 0, settled = 0;
  Point menu_button;
  std::vector<Point> at;
  // Indexed by pointer number, so each finger has a resting spot of its own.
  std::vector<Point> free;
};

// Where a finger touches `e` alone: the middle of the part of its box above
// `below` (its key, for a figure standing on one), else its box's middle.
Point touchPoint(const World& w, const Entity& e, const Entity* below) {
  const Entity::Box b = e.bbox();
  float bottom = b.bottom;
  // A key passed as its own `below` keeps its whole box. For a figure from 100 to 300 on a key
  // whose top is at 200, the bottom becomes 200 and the touch lands at height 150.
  if (below && below != &e) bottom = std::min(bottom, below->bbox().top);
  const ViewPort& v = w.view;
  const float lx = (b.left + b.right) / 2, ly = (b.top + bottom) / 2;
  return {v.port_x + (lx - v.x) * v.port_w / v.w, v.port_y + (ly - v.y) * v.port_h / v.h};
}

// Makes the same walk as probe(), but measures touch points from boxes instead of entity
// positions. Both lists run in parallel: keys_of[i] names the key that things[i] stands on, or
// things[i] itself if it is a key.
std::optional<TouchMap> mapTouches(const Screen& s, const std::vector<Touchable>& things,
                                   const std::vector<std::string_view>& keys_of) {
  testing::TempDir dir("tt-figures-probe");
  Session session(configIn(dir.path()));
  if (!testing::bootToMenu(session)) return std::nullopt;
  World& w = session.world();
  const Entity* button = w.first(w.types().find(s.menu_button));
  if (!button) return std::nullopt;
  TouchMap m;
  m.menu_tap = session.nextFrame();
  m.menu_button = pixelOf(w, *button);
  session.step(
      [&](headless::HeadlessPlatform& p) { p.touch(0, m.menu_button.x, m.menu_button.y, true); });
  session.step([](headless::HeadlessPlatform& p) { p.release(0); });
  if (!testing::stepUntilSettledOn(session, session.app().ids.*s.room)) return std::nullopt;
  m.settled = session.nextFrame();
  for (size_t i = 0; i < things.size(); ++i) {
    const Entity* e = w.first(w.types().find(things[i].type));
    const Entity* key = w.first(w.types().find(keys_of[i]));
    if (!e || !key) {
      ADD_FAILURE() << "no " << things[i].type << " on " << s.name;
      return std::nullopt;
    }
    m.at.push_back(touchPoint(w, *e, key));
  }
  // Background spots: on a coarse grid, inside no entity's box but the
  // screen-wide background's.
  const ViewPort& v = w.view;
  // Scans in room units from 30 inside the view's corner and stops as soon as there is one spot
  // for each pointer.
  for (float ly = v.y + 30; ly < v.y + v.h && m.free.size() < kPointerCount; ly += 37) {
    for (float lx = v.x + 30; lx < v.x + v.w && m.free.size() < kPointerCount; lx += 53) {
      bool covered = false;
      w.forEachLive([&](const Entity& e) {
        const Entity::Box b = e.bbox();
        // A box at least as large as the view is taken for the background. Without this exception
        // it would cover every spot and none would be free.
        const bool whole = b.right - b.left >= v.w && b.bottom - b.top >= v.h;
        covered = covered || (!whole && e.hit(lx, ly, false));
      });
      if (!covered)
        m.free.push_back(
            {v.port_x + (lx - v.x) * v.port_w / v.w, v.port_y + (ly - v.y) * v.port_h / v.h});
    }
  }
  // Fewer spots than pointers would make the lookup by finger number run past the end.
  if (m.free.size() < kPointerCount) {
    ADD_FAILURE() << "no free spots on " << s.name;
    return std::nullopt;
  }
  return m;
}

// Each key and each figure of each screen, tapped by each of the five
// fingers, alone and while the other four rest on the background: one note,
// in the frame after the touch, whichever finger it was.
TEST(MusicScenariosTest, EveryFingerPlaysEveryKeyAndFigureOnceAloneAndWithOthersDown) {
  constexpr uint64_t kCaseFrames = 40;  // past every hold, rest and cooldown
  // Keys, sounds and repeat stay empty, because the touchables are listed separately and the
  // sounds are filled in on a copy below.
  const Screen screens[] = {
      {"firstRoom", &game::Ids::firstRoom, "btn_game1", {}, {}, 0},
      {"secondRoom", &game::Ids::secondRoom, "btn_game2", {}, {}, 0},
      {"thirdRoom", &game::Ids::thirdRoom, "btn_game3", {}, {}, 0},
  };
  std::vector<Touchable> piano, cats, animals;
  std::vector<std::string_view> piano_keys, cat_keys, animal_keys;
  for (const auto& k : game::kPianoKeys) {
    piano.push_back({k.button, k.sound});
    piano_keys.push_back(k.button);
  }
  for (const auto& k : game::kCatKeys) {
    // Board and cat count as two touchables with one note, and the board is the key for both.
    cats.insert(cats.end(), {{k.board, k.sound}, {k.cat, k.sound}});
    cat_keys.insert(cat_keys.end(), {k.board, k.board});
  }
  for (const auto& k : game::kAnimalKeys) {
    animals.insert(animals.end(), {{k.button, k.sound}, {k.animal, k.sound}});
    animal_keys.insert(animal_keys.end(), {k.button, k.button});
  }
  // Both arrays follow the order of screens, since one index selects from all three.
  const std::vector<Touchable>* things[] = {&piano, &cats, &animals};
  const std::vector<std::string_view>* keys_of[] = {&piano_keys, &cat_keys, &animal_keys};
  for (size_t si = 0; si < 3; ++si) {
    const Screen& s = screens[si];
    SCOPED_TRACE(s.name);
    const std::vector<Touchable>& list = *things[si];
    const std::optional<TouchMap> map = mapTouches(s, list, *keys_of[si]);
    ASSERT_TRUE(map.has_value());
    // Listens for all the notes of the screen and not just the expected one, so a wrong or
    // additional note fails too. A note listed twice does no harm, as the list is merely searched.
    Screen heard = s;
    for (const Touchable& t : list) heard.sounds.push_back(t.sound);

    struct Case {
      size_t thing;
      int finger;
      bool others;
      // The frame of the tap, kept so that the check after the run can find the case's window.
      uint64_t at;
    };
    std::vector<Case> cases;
    ScriptBuilder b;
    b.tap(map->menu_tap, 0, map->menu_button);
    uint64_t at = map->settled + 5;
    for (size_t i = 0; i < list.size(); ++i) {
      for (int f = 0; f < kPointerCount; ++f) {
        for (const bool others : {false, true}) {
          cases.push_back({i, f, others, at});
          if (others) {
            for (int o = 0; o < kPointerCount; ++o) {
              if (o == f) continue;
              // The other four go down three frames before the tap and lift three frames after it,
              // so they are resting during the whole of it.
              b.down(at - 3, o, map->free[static_cast<size_t>(o)]);
              b.up(at + 3, o);
            }
          }
          b.tap(at, f, map->at[i]);
          at += kCaseFrames;
        }
      }
    }

    testing::TempDir data("tt-figures-run");
    platform::RunOptions o;
    o.config = configIn(data.path());
    // By now `at` is one full case past the last tap, so the last case gets as many frames as the
    // rest.
    o.frames = at;
    o.script = b.done();
    o.trace = "-";
    std::ostringstream out, err;
    ASSERT_EQ(runScenario(o, out, err), 0) << err.str();
    Traced r;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.trace.push_back(Line::parse(line));

    for (const Case& c : cases) {
      const Touchable& t = list[c.thing];
      // The window opens before the other fingers land, so a note from a resting finger is caught
      // too. With 40 frames per case it runs from at - 5 up to at + 35, exactly where the next one
      // begins.
      EXPECT_EQ(r.plays(heard, c.at - 5, c.at + kCaseFrames - 5),
                (std::vector<Play>{{c.at + 1, std::string(t.sound)}}))
          << t.type << ", finger " << c.finger << (c.others ? ", others down" : ", alone");
    }
  }
}

}  // namespace
}  // namespace tt::app
