// Heap allocations per frame of the headless game, tracing off, counted by a
// replaced operator new: on the menu and with a dialog open, and on each
// music screen at rest and with five fingers held. The frame's own
// machinery (input, the service calls made every frame, drawing, the
// traced mixer, notes) must not allocate: target 0 on every frame but the
// analytics heartbeat's (every 10 seconds: an event, built as JSON and
// queued for upload), which is counted apart. A one-off event of the
// session (an ads timer's debug line) may allocate on one frame of a scene;
// a cost of the frame itself shows on many.
// Run by hand: build/release/bench/tinytunes_frame_allocations [--where]
// --where prints the stacks of the first allocations measured in each scene.
// Exit code 0 within the target (at most one allocating frame a scene
// besides the heartbeat), 1 over it, 2 when the run went astray.
#include "bench/menu_session.h"
#include "game/app/app.h"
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
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

namespace {

std::atomic<bool> counting{false};
std::atomic<int> stacks_left{0};  // --where: stacks still to print in this scene
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> allocated_bytes{0};

void* allocate(size_t size, size_t align) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    if (stacks_left.load(std::memory_order_relaxed) > 0) {
      const int left = stacks_left.exchange(0);  // backtrace itself may allocate
      void* frames[24];
      const int n = backtrace(frames, 24);
      std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
      backtrace_symbols_fd(frames, n, STDERR_FILENO);
      stacks_left = left - 1;
    }
  }
  if (size == 0) size = 1;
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

namespace {

// Notes started, voices and caches grown, and a screen's banner placed and
// shown (its notifications and reports come within 100 frames of entering).
constexpr int kWarmFrames = 150;
constexpr int kMeasuredFrames = 300;  // ten seconds at 30 frames per second
constexpr int kStacksShown = 3;
constexpr uint64_t kStartUpFrames = 1000;

bool where = false;
int failures = 0;

bool settle(tt::app::Session& s, tt::ScreenId screen) {
  tt::World& w = s.world();
  const tt::TypeId carriers[] = {w.types().find("swap_room"), w.types().find("free_res")};
  for (int i = 0; i < 600; ++i) {
    if (w.screen() == screen && w.pendingScreen() == tt::kNone && w.count(carriers[0]) == 0 &&
        w.count(carriers[1]) == 0)
      return true;
    s.step();
  }
  return false;
}

// The analytics heartbeat ran in the frame just stepped (it sets its
// timer again as it runs).
bool heartbeatRan(const tt::World& w) {
  const tt::Entity* m = w.first(w.types().find("metrica_controller"));
  return m && m->timer[0] == tt::game::metrica_controller::kHeartbeatFrames;
}

// Steps warm-up frames, then counts the allocations of the measured ones,
// frame by frame.
void measure(tt::app::Session& s, const char* scene) {
  s.steps(kWarmFrames);
  stacks_left = where ? kStacksShown : 0;
  uint64_t total = 0, bytes = 0, heartbeat = 0;
  std::string which;
  int allocating = 0;
  for (int i = 0; i < kMeasuredFrames; ++i) {
    allocations = 0;
    allocated_bytes = 0;
    counting = true;
    s.step();
    counting = false;
    if (heartbeatRan(s.world())) {
      heartbeat += allocations;
      continue;
    }
    total += allocations;
    bytes += allocated_bytes;
    if (allocations == 0) continue;
    ++allocating;
    which += " " + std::to_string(s.nextFrame() - 1) + ":" + std::to_string(allocations.load());
  }
  stacks_left = 0;
  std::printf("%-24s %6.2f allocations/frame %8.1f bytes/frame; heartbeat %3llu%s%s\n", scene,
              static_cast<double>(total) / kMeasuredFrames,
              static_cast<double>(bytes) / kMeasuredFrames,
              static_cast<unsigned long long>(heartbeat), which.empty() ? "" : "; frame:count",
              which.c_str());
  if (allocating > 1) ++failures;
}

// Window pixel of an entity's position, through the view.
void fingerOn(tt::app::Session& s, tt::headless::HeadlessPlatform& p, int finger,
              std::string_view type) {
  const tt::World& w = s.world();
  const tt::Entity* e = w.first(w.types().find(type));
  if (!e) return;
  const tt::ViewPort& v = w.view;
  p.touch(finger, v.port_x + (e->x - v.x) * v.port_w / v.w,
          v.port_y + (e->y - v.y) * v.port_h / v.h, true);
}

struct Room {
  const char* name;
  tt::ScreenId tt::game::Ids::*screen;
  std::string_view keys[tt::kPointerCount];
};

}  // namespace

int main(int argc, char** argv) {
  where = argc > 1 && std::strcmp(argv[1], "--where") == 0;
  const auto session = tt::bench::menuSession("tt-bench-allocations");
  tt::app::Session& s = *session;
  const tt::game::Ids& ids = s.app().ids;
  // Past the ads' start-up: the first interstitial loads at frame 900.
  while (s.nextFrame() < kStartUpFrames) s.step();
  measure(s, "menu");
  tt::game::open_dialog(s.app(), "rate_us");
  measure(s, "menu, dialog open");

  using tt::game::kAnimalKeys, tt::game::kCatKeys, tt::game::kPianoKeys;
  const Room rooms[] = {
      {"piano",
       &tt::game::Ids::firstRoom,
       {kPianoKeys[0].button, kPianoKeys[2].button, kPianoKeys[4].button, kPianoKeys[5].button,
        kPianoKeys[7].button}},
      {"cats",
       &tt::game::Ids::secondRoom,
       {kCatKeys[0].board, kCatKeys[2].board, kCatKeys[4].board, kCatKeys[5].board,
        kCatKeys[7].board}},
      {"animals",
       &tt::game::Ids::thirdRoom,
       {kAnimalKeys[0].button, kAnimalKeys[2].button, kAnimalKeys[4].button, kAnimalKeys[5].button,
        kAnimalKeys[7].button}},
  };
  for (const Room& r : rooms) {
    s.world().gotoScreen(ids.*r.screen);
    if (!settle(s, ids.*r.screen)) {
      std::fprintf(stderr, "did not reach %s\n", r.name);
      return 2;
    }
    measure(s, (std::string(r.name) + ", at rest").c_str());
    s.step([&](tt::headless::HeadlessPlatform& p) {
      for (int f = 0; f < tt::kPointerCount; ++f) fingerOn(s, p, f, r.keys[f]);
    });
    measure(s, (std::string(r.name) + ", five fingers").c_str());
    s.step([](tt::headless::HeadlessPlatform& p) {
      for (int f = 0; f < tt::kPointerCount; ++f) p.release(f);
    });
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-allocations");
  return failures == 0 ? 0 : 1;
}
