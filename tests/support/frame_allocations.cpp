/*
 * Replaces the global operator new and delete with versions backed by malloc that add to shared
 * counters while a flag is up, then walks one game session through the menu, a dialog and the
 * music screens. Each scene is brought about by ordinary steps, warmed up, and then counted frame
 * by frame with the flag raised only around the step. The scenes run in a fixed order, each
 * starting from the state the last one left.
 */
#include "tests/support/frame_allocations.h"

#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/services/metrica_controller.h"
#include "game/ui/dlg.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

namespace {

// Constant-initialised, so an operator new run by some static's constructor before main already
// reads false. While it is true, allocations of every thread are counted, not only those of the
// thread that steps the game.
std::atomic<bool> counting{false};
std::atomic<int> stacks_left{0};  // stacks still to print in this scene
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> allocated_bytes{0};

// Shared body of the operators; an align of 0 stands for an ordinary request. The size is recorded
// as asked for, before any rounding.
void* allocate(size_t size, size_t align) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    if (stacks_left.load(std::memory_order_relaxed) > 0) {
      // Leaving 0 here keeps an operator new reached from the printing below from printing a stack
      // in its turn, and so on without end. With 3 left, the count is 0 while this stack prints
      // and 2 afterwards.
      const int left = stacks_left.exchange(0);  // backtrace itself may allocate
      void* frames[24];
      const int n = backtrace(frames, 24);
      std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
      backtrace_symbols_fd(frames, n, STDERR_FILENO);
      stacks_left = left - 1;
    }
  }
  // malloc(0) may return null, which the check below would take for exhausted memory.
  if (size == 0) size = 1;
  // aligned_alloc is given a size that is a multiple of the alignment: 100 bytes at alignment 64
  // become (100 + 63) / 64 * 64 = 128.
  void* p = align > alignof(std::max_align_t)
                ? std::aligned_alloc(align, (size + align - 1) / align * align)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t size) {
  return allocate(size, 0);
}
void* operator new[](size_t size) {
  return allocate(size, 0);
}
void* operator new(size_t size, std::align_val_t align) {
  return allocate(size, static_cast<size_t>(align));
}
void* operator new[](size_t size, std::align_val_t align) {
  return allocate(size, static_cast<size_t>(align));
}
// The exception has to become null in here: one leaving a noexcept function would end the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
// free takes back blocks of both malloc and aligned_alloc, so the aligned and sized forms can all
// do the same. They must stay paired with allocate: changing how it gets memory means changing
// each of them.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace tt::testing {
namespace {

// Notes started, voices and caches grown, and a screen's banner placed and
// shown (its notifications and reports come within 100 frames of entering).
constexpr int kWarmFrames = 150;
// Past the ads' start-up: the first interstitial loads at frame 900.
constexpr uint64_t kStartUpFrames = 1000;

// Waits until the request and both carrier entities are gone too, so that the change of screen
// does not run on into the scene measured next. It looks before it steps, so a session already
// there loses no frame.
bool settle(app::Session& s, ScreenId screen) {
  World& w = s.world();
  const TypeId carriers[] = {w.types().find("swap_room"), w.types().find("free_res")};
  for (int i = 0; i < 600; ++i) {
    if (w.screen() == screen && w.pendingScreen() == kNone && w.count(carriers[0]) == 0 &&
        w.count(carriers[1]) == 0)
      return true;
    s.step();
  }
  return false;
}

// The analytics heartbeat ran in the frame just stepped (it sets its
// timer again as it runs).
bool heartbeatRan(const World& w) {
  const Entity* m = w.first(w.types().find("metrica_controller"));
  return m && m->timer[0] == game::metrica_controller::kHeartbeatFrames;
}

// Steps warm-up frames, then counts the allocations of the measured ones,
// frame by frame.
SceneAllocations measure(app::Session& s, std::string scene, int stacks) {
  s.steps(kWarmFrames);
  SceneAllocations r;
  r.scene = std::move(scene);
  r.allocating.reserve(kMeasuredFrames);
  stacks_left = stacks;
  for (int i = 0; i < kMeasuredFrames; ++i) {
    // Zeroed for each frame, so that a heartbeat frame's total can be set aside whole. The
    // bookkeeping after the step runs with counting off and does not count itself.
    allocations = 0;
    allocated_bytes = 0;
    counting = true;
    s.step();
    counting = false;
    if (heartbeatRan(s.world())) {
      r.heartbeat += allocations;
      continue;
    }
    r.allocations += allocations;
    r.bytes += allocated_bytes;
    // nextFrame is already one past the frame just stepped: 1201 after frame 1200.
    if (allocations != 0) r.allocating.push_back({s.nextFrame() - 1, allocations.load()});
  }
  stacks_left = 0;
  return r;
}

// Window pixel of an entity's position, through the view.
void fingerOn(app::Session& s, headless::HeadlessPlatform& p, int finger, std::string_view type) {
  const World& w = s.world();
  const Entity* e = w.first(w.types().find(type));
  if (!e) return;
  const ViewPort& v = w.view;
  // Layout to window: with port_x 10, port_w 512, v.x 100 and v.w 1024, an entity at x 300 is
  // touched at 10 + 200 * 512 / 1024 = 110.
  p.touch(finger, v.port_x + (e->x - v.x) * v.port_w / v.w,
          v.port_y + (e->y - v.y) * v.port_h / v.h, true);
}

struct Room {
  const char* name;
  ScreenId game::Ids::*screen;
  std::string_view keys[kPointerCount];
};

}  // namespace

bool measureScenes(app::Session& s, std::vector<SceneAllocations>& out, std::string& error,
                   int stacks) {
  const game::Ids& ids = s.app().ids;
  while (s.nextFrame() < kStartUpFrames) s.step();
  out.push_back(measure(s, "menu", stacks));
  game::open_dialog(s.app(), "rate_us");
  out.push_back(measure(s, "menu, dialog open", stacks));

  using game::kAnimalKeys, game::kCatKeys, game::kPianoKeys;
  const Room rooms[] = {
      {"piano",
       &game::Ids::firstRoom,
       {kPianoKeys[0].button, kPianoKeys[2].button, kPianoKeys[4].button, kPianoKeys[5].button,
        kPianoKeys[7].button}},
      {"cats",
       &game::Ids::secondRoom,
       {kCatKeys[0].board, kCatKeys[2].board, kCatKeys[4].board, kCatKeys[5].board,
        kCatKeys[7].board}},
      {"animals",
       &game::Ids::thirdRoom,
       {kAnimalKeys[0].button, kAnimalKeys[2].button, kAnimalKeys[4].button, kAnimalKeys[5].button,
        kAnimalKeys[7].button}},
  };
  for (const Room& r : rooms) {
    s.world().gotoScreen(ids.*r.screen);
    if (!settle(s, ids.*r.screen)) {
      error = std::string("did not reach ") + r.name;
      return false;
    }
    out.push_back(measure(s, std::string(r.name) + ", at rest", stacks));
    // The press falls in a step that is not counted; the fingers then stay down through warm-up
    // and measurement, and are lifted in another uncounted step before the next screen is asked
    // for.
    s.step([&](headless::HeadlessPlatform& p) {
      for (int f = 0; f < kPointerCount; ++f) fingerOn(s, p, f, r.keys[f]);
    });
    out.push_back(measure(s, std::string(r.name) + ", five fingers", stacks));
    s.step([](headless::HeadlessPlatform& p) {
      for (int f = 0; f < kPointerCount; ++f) p.release(f);
    });
  }
  return true;
}

}  // namespace tt::testing
