// The world: live entities, the current screen, and the frame loop.
//
// One World runs one game session on the game thread. It owns the
// registries (types, screens, images, sounds, routines) and talks to the
// outside only through the Platform. The order of a frame is fixed and
// written once, in World::step (world.cpp).
#pragma once

#include "engine/entity.h"
#include "engine/image.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/routines.h"
#include "engine/schedule.h"
#include "engine/screen.h"
#include "engine/sound_bank.h"
#include "engine/type_registry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tt {

class World {
 public:
  explicit World(Platform& platform);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Platform& platform() const { return platform_; }
  TypeRegistry& types() { return types_; }
  ScreenRegistry& screens() { return screens_; }
  ImageStore& images() { return images_; }
  SoundBank& sounds() { return sounds_; }
  RoutineRegistry& routines() { return routines_; }
  Random& random() { return random_; }
  const TypeRegistry& types() const { return types_; }
  const ScreenRegistry& screens() const { return screens_; }
  const ImageStore& images() const { return images_; }
  const SoundBank& sounds() const { return sounds_; }

  // The game's own state, reachable from every entity (set once by the game).
  void setContext(void* context) { context_ = context; }
  template <class T>
  T& context() const {
    return *static_cast<T*>(context_);
  }

  // --- entities ---
  // Creates an entity and runs its create handler; nullptr for an unknown
  // type. The pointer stays valid until the end of the frame it dies in;
  // hold the id across frames.
  Entity* create(TypeId type, float x, float y, int depth);
  template <class T>
  T* create(float x, float y, int depth) {
    return static_cast<T*>(create(types_.idOf<T>(), x, y, depth));
  }
  // Runs the destroy handler and takes the entity out of play.
  void destroy(Entity& entity) { entity.destroy(); }
  // nullptr when the entity has been destroyed (or never was).
  Entity* get(EntityId id) const;
  template <class T>
  T* get(EntityId id) const {
    return dynamic_cast<T*>(get(id));
  }
  bool exists(EntityId id) const { return get(id) != nullptr; }

  // Runs `fn(Entity&)` for each live entity of `type` or a descendant, in
  // creation order. Entities created meanwhile are not visited; destroyed
  // ones are skipped. An unknown type visits nothing.
  template <class F>
  void forEach(TypeId type, F&& fn) {
    if (type < 0) return;
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
      Entity* e = order_[i];
      if (!e->dead_ && e->is(type)) fn(*e);
    }
  }
  // Every live entity, in frame order, read-only.
  template <class F>
  void forEachLive(F&& fn) const {
    for (const Entity* e : order_)
      if (!e->dead_) fn(*e);
  }
  template <class F>
  void forEachLive(F&& fn) {
    for (Entity* e : order_)
      if (!e->dead_) fn(*e);
  }
  template <class T, class F>
  void forEachOf(F&& fn) {
    forEach(types_.idOf<T>(), [&](Entity& e) { fn(static_cast<T&>(e)); });
  }
  int count(TypeId type) const;
  Entity* first(TypeId type) const;  // earliest created live one, or nullptr
  Entity* nearest(TypeId type, float x, float y) const;
  size_t liveCount() const;

  // --- screens ---
  // Enters the first screen; call once before the first step.
  void start(ScreenId first);
  ScreenId screen() const { return screen_; }
  const ScreenDef* screenDef() const;
  // Requests a change of screen after the current frame has been drawn (the
  // last request of a frame wins). An unknown screen is refused: false.
  bool gotoScreen(ScreenId target);
  ScreenId pendingScreen() const { return pending_screen_; }
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // --- frames ---
  void step();
  uint64_t frameNumber() const { return frame_; }  // frames completed

  // --- view and pointers ---
  ViewPort view;
  // Run first in every frame, before any handler (the game refits its view
  // there when the window changed size); empty: nothing.
  std::function<void()> on_frame_start;
  // Whether the frame canvas is presented to the window automatically.
  bool auto_present = true;
  // Pointer k (0..4) in layout units, through the view.
  float pointerX(int k) const;
  float pointerY(int k) const;
  const PointerState& pointer(int k) const;

  // --- schedules ---
  // Attaches a schedule to an entity (one each); it runs while the entity
  // lives. Returns the existing one when already attached.
  Schedule& attachSchedule(Entity& owner);
  Schedule* scheduleOf(EntityId owner);

 private:
  friend class Entity;

  void dispatchNotifications();
  void runPhase(Handler kind, void (Entity::*fn)());
  void runTimers();
  void runDirectInput();
  void runSchedules();
  void advanceAnimations();
  void drawFrame();
  void changeScreen();
  void enterScreen(ScreenId id);
  void reap();

  Platform& platform_;
  void* context_ = nullptr;
  TypeRegistry types_;
  ScreenRegistry screens_;
  ImageStore images_;
  SoundBank sounds_;
  RoutineRegistry routines_;
  Random random_;

  struct Slot {
    std::unique_ptr<Entity> entity;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  std::vector<Entity*> order_;  // creation order; dead ones until reaped
  bool any_dead_ = false;
  uint32_t next_serial_ = 1;

  struct Attached {
    EntityId owner;
    std::unique_ptr<Schedule> schedule;
  };
  std::vector<Attached> schedules_;

  // Entities of persistent screens, parked while another screen runs.
  struct Parked {
    ScreenId screen;
    std::vector<Entity*> entities;
  };
  std::vector<Parked> parked_;

  ScreenId screen_ = kNone;
  ScreenId pending_screen_ = kNone;
  bool quit_ = false;
  uint64_t frame_ = 0;

  std::vector<Entity*> draw_list_;  // reused each frame
  struct DueTimer {
    Entity* entity;
    int timer;
  };
  std::vector<DueTimer> due_timers_;  // reused each frame
  std::vector<Json> notifications_;   // reused each frame
};

}  // namespace tt
