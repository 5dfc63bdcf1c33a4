// The soak: random play from a seeded generator, with invariants checked
// every frame, then the same input replayed from its script text.
//
// Up to five fingers touch the interface entities on the screen (and
// anywhere), the back key is pressed, every service sends notifications,
// the device language and the network change, and now and then the game's
// own navigation is asked for a random screen, so every screen is reached
// again and again. Record and replay come from the music screens' buttons.
//
// TINYTUNES_SOAK_FRAMES sets the length (scripts/soak runs 108,000 frames,
// an hour of play); the default is a short stretch for every test run.
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/base/navigation.h"
#include "game/music/kept_melody.h"
#include "game/music/sequencer.h"
#include "game/ui/mt_obj.h"
#include "game/ui/mt_pool.h"
#include "platform/common/disk_files.h"
#include "platform/common/script.h"
#include "tests/support/random_play.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <streambuf>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tt::game {
namespace {

using platform::ScriptStep;

constexpr uint64_t kDefaultFrames = 9000;
constexpr uint64_t kSeed = 20261224;
using testing::RandomPlay;
constexpr int kWindowW = testing::kPlayWindowW, kWindowH = testing::kPlayWindowH;
constexpr uint64_t kFirstMinute = 1800;  // frames

uint64_t soakFrames() {
  const char* env = std::getenv("TINYTUNES_SOAK_FRAMES");
  if (!env || !*env) return kDefaultFrames;
  return std::strtoull(env, nullptr, 10);
}

long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// FNV-1a over everything written, so an hour of trace needs no memory.
class HashingBuf : public std::streambuf {
 public:
  uint64_t hash = 14695981039346656037ull;
  uint64_t bytes = 0;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) add(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) add(s[i]);
    return n;
  }

 private:
  void add(char c) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    ++bytes;
  }
};

struct Counts {
  size_t entities = 0, images = 0, voices = 0;
};

// Live entities but a navigation's own carriers (each lives through one
// change of screen, and a change asked for during another overlaps them),
// live images, and sounding voices.
Counts countsOf(app::Session& s) {
  Counts c;
  s.world().forEachLive([&](const Entity& e) {
    const std::string& type = e.typeInfo().name;
    if (type != "free_res" && type != "swap_room") ++c.entities;
  });
  c.images = s.world().images().liveCount();
  c.voices = s.platform().mixer().playing().size();
  return c;
}

struct Arrival {
  uint64_t frame;
  Counts counts;
};

struct SoakResult {
  uint64_t frames = 0;  // run in all
  uint64_t hash = 0, trace_bytes = 0;
  // The input of each start of the game, as script lines: the child may
  // quit it (the exit dialog), and it is started again in the same folder.
  std::vector<std::string> scripts;
  std::map<std::string, int> arrivals;
  // By the screen left and the screen reached: what is still loaded on
  // arrival depends on the way (rm_free_res holds the images of the one left).
  // Per start of the game, as each starts with nothing loaded.
  std::map<std::tuple<size_t, std::string, std::string>, std::vector<Arrival>> arrival_counts;
  std::vector<std::pair<uint64_t, uint64_t>> start_frames;  // [first, last] of each start
  size_t peak_voices = 0;
  long rss_after_first_minute_kb = 0;
  uint64_t recording_frames = 0, replay_frames = 0;  // the music screens' record and replay  //
                                                     // peak RSS once the first minute is played
  double seconds = 0;
};

platform::RunConfig soakConfig(const std::filesystem::path& data) {
  platform::RunConfig c;
  c.data_dir = data;
  c.seed = kSeed;
  c.window_w = kWindowW;
  c.window_h = kWindowH;
  return c;
}

// The invariants of one frame just run; false when one broke.
class Checks {
 public:
  // Before the frame: the entities of the screen, which a change of screen
  // must take away.
  void before(app::Session& s) {
    before_.clear();
    s.world().forEachLive([&](const Entity& e) {
      if (!e.persistent) before_.push_back(e.serial());
    });
  }

  bool after(app::Session& s, uint64_t frame, SoakResult& result) {
    checkDispatcher(s, frame);
    App& app = s.app();
    if (app.screen() != screen_) {
      const ScreenId left = std::exchange(screen_, app.screen());
      if (left != kNone) arrived(s, left, frame, result);
    }
    return !::testing::Test::HasFailure();
  }

  void restarted(size_t start) {
    start_ = start;
    screen_ = kNone;
    stale_.clear();
  }

 private:
  // One touch dispatcher all along. An interface entity holds a press only
  // of a finger that is down, unless it was disabled while holding it (it
  // then keeps it until that finger's next release after it is enabled
  // again); and no finger is held fresh by two.
  void checkDispatcher(app::Session& s, uint64_t frame) {
    EXPECT_EQ(s.world().count(s.world().types().idOf<mtPool>()), 1) << "frame " << frame;
    std::array<int, kPointerCount> owners{};
    s.world().forEachOf<mtObj>([&](const mtObj& e) {
      if (e.mt_devId_p < 0 || e.mt_devId_p >= kPointerCount) {
        EXPECT_EQ(e.mt_devId_p, -1) << "frame " << frame << ": " << e.typeInfo().name;
        stale_.erase(e.serial());
        return;
      }
      if (!e.mt_enable) stale_.insert(e.serial());
      if (stale_.count(e.serial())) return;
      ++owners[static_cast<size_t>(e.mt_devId_p)];
      EXPECT_TRUE(s.platform().input().pointers[static_cast<size_t>(e.mt_devId_p)].held)
          << "frame " << frame << ": " << e.typeInfo().name << " owns lifted pointer "
          << e.mt_devId_p;
    });
    for (int k = 0; k < kPointerCount; ++k)
      EXPECT_LE(owners[static_cast<size_t>(k)], 1) << "frame " << frame << ": pointer " << k;
  }

  void arrived(app::Session& s, ScreenId left, uint64_t frame, SoakResult& result) {
    App& app = s.app();
    const std::string from(app.screenName(left)), to(app.screenName(screen_));
    ++result.arrivals[to];
    // Nothing of the screen left behind lives on.
    s.world().forEachLive([&](const Entity& e) {
      EXPECT_EQ(std::count(before_.begin(), before_.end(), e.serial()), 0)
          << "frame " << frame << ": " << e.typeInfo().name << " outlived " << from;
    });
    const Counts counts = countsOf(s);
    result.peak_voices = std::max(result.peak_voices, counts.voices);
    result.arrival_counts[{start_, from, to}].push_back({frame, counts});
  }

  size_t start_ = 0;
  ScreenId screen_ = kNone;
  std::vector<uint32_t> before_;  // serials of the screen's own entities
  std::set<uint32_t> stale_;      // owners disabled while holding their finger
};

// One soak of `frames` frames. With `replay` the input of each start of the
// game is that script; else it is drawn as the run goes and written down.
// The navigations come from the generator either way (the same draws, when
// the game does the same). Stops at the first broken invariant.
SoakResult runSoak(uint64_t frames, const std::vector<platform::Script>* replay) {
  testing::TempDir data("tt-soak");
  {
    // A recording kept from the start, as after an earlier day's play: the
    // corner shows its keep pill in both halves, and the arrivals there
    // compare like with like.
    platform::DiskFiles files(data.path());
    MapStorage(files, game::storageSecret())
        .save(game::kMelodyFile,
              {{"sequence", std::string("0000")}, {"room", std::string("firstRoom")}});
  }
  HashingBuf hashing;
  std::ostream trace(&hashing);
  RandomPlay play(kSeed);
  Checks checks;
  SoakResult result;
  const auto started = std::chrono::steady_clock::now();
  bool failed = false;
  for (size_t start = 0; !failed && result.frames < frames; ++start) {
    app::Session session(soakConfig(data.path()));
    session.platform().trace().setStream(&trace);
    platform::Script live;
    const bool replaying = replay && start < replay->size();
    session.setScript(replaying ? &(*replay)[start] : &live);
    session.boot();
    checks.restarted(start);
    result.start_frames.emplace_back(result.frames, result.frames);
    std::string& script = result.scripts.emplace_back();
    App& app = session.app();
    for (uint64_t f = 0; result.frames < frames && !session.ended(); ++f, ++result.frames) {
      for (ScriptStep& step : play.linesFor(session, f)) {
        script += platform::formatStep(step) + "\n";
        if (!replaying) live.steps.push_back(std::move(step));
      }
      const ScreenId to = play.navigation(app.ids);
      checks.before(session);
      session.step([&](headless::HeadlessPlatform&) {
        if (to != kNone) room_goto_ext(app, to, 0, true);
      });
      result.start_frames.back().second = result.frames;
      if (result.frames == kFirstMinute) result.rss_after_first_minute_kb = peakRssKb();
      result.recording_frames += isRecording(app) ? 1 : 0;
      result.replay_frames += isReplay(app) ? 1 : 0;
      if (!checks.after(session, result.frames, result)) {
        failed = true;
        break;
      }
    }
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  trace.flush();
  result.hash = hashing.hash;
  result.trace_bytes = hashing.bytes;
  return result;
}

// Memory flat once each screen has been seen: within one start of the game,
// no arrival in the second half finds more live entities or images than the
// most that arrivals by the same way found in the first half, but for the
// stand-in ads' three labels, made when an advert first shows and kept.
// Sounds still ringing from the screen left are not memory. Starts too short
// to have a first half of their own are left out.
void expectFlat(const SoakResult& r) {
  constexpr uint64_t kShortestStart = 2000;
  constexpr size_t kAdLabels = 3;
  for (const auto& [way, list] : r.arrival_counts) {
    const auto [first, last] = r.start_frames[std::get<0>(way)];
    if (last - first < kShortestStart) continue;
    const uint64_t half = first + (last - first) / 2;
    Counts most;
    bool warm = false;
    for (const Arrival& a : list) {
      if (a.frame < half) {
        most.entities = std::max(most.entities, a.counts.entities);
        most.images = std::max(most.images, a.counts.images);
        warm = true;
        continue;
      }
      if (!warm) break;
      const std::string where =
          std::get<1>(way) + " -> " + std::get<2>(way) + " at frame " + std::to_string(a.frame);
      EXPECT_LE(a.counts.entities, most.entities) << "entities, " << where;
      EXPECT_LE(a.counts.images, most.images + kAdLabels) << "images, " << where;
    }
  }
}

TEST(SoakTest, RandomPlayKeepsEveryInvariantAndReplaysToTheSameTrace) {
  const uint64_t frames = soakFrames();
  const long rss_start = peakRssKb();
  const SoakResult played = runSoak(frames, nullptr);
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_EQ(played.frames, frames);
  const long rss_played = peakRssKb();

  std::vector<platform::Script> scripts;
  for (const std::string& text : played.scripts) {
    platform::ParsedScript parsed = platform::parseScript(text);
    ASSERT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->reason;
    scripts.push_back(std::move(parsed.script));
  }
  const SoakResult replayed = runSoak(frames, &scripts);
  EXPECT_TRUE(replayed.scripts == played.scripts) << "the generator drew differently";
  EXPECT_EQ(replayed.hash, played.hash) << "the replay's trace differs";
  EXPECT_EQ(replayed.trace_bytes, played.trace_bytes);
  expectFlat(played);

  EXPECT_GT(played.recording_frames, 0u) << "nothing was ever recorded";
  EXPECT_GT(played.replay_frames, 0u) << "nothing was ever replayed";
  for (const char* screen : {"rm_menu", "firstRoom", "secondRoom", "thirdRoom"})
    EXPECT_GT(played.arrivals.count(screen), 0u) << screen << " never reached";
  std::string arrivals;
  for (const auto& [name, n] : played.arrivals) arrivals += " " + name + "=" + std::to_string(n);
  std::printf(
      "soak: %llu frames in %zu starts, %.1f s (%.0f frames/s), trace %llu bytes; peak "
      "RSS %ld KB before the game, %ld KB after its first minute, %ld KB at the end of "
      "the play, %ld KB after the replay; at most %zu voices on arrival; %llu frames "
      "recording, %llu replaying; arrivals:%s\n",
      static_cast<unsigned long long>(frames), played.scripts.size(), played.seconds,
      static_cast<double>(frames) / played.seconds,
      static_cast<unsigned long long>(played.trace_bytes), rss_start,
      played.rss_after_first_minute_kb, rss_played, peakRssKb(), played.peak_voices,
      static_cast<unsigned long long>(played.recording_frames),
      static_cast<unsigned long long>(played.replay_frames), arrivals.c_str());
}

}  // namespace
}  // namespace tt::game
