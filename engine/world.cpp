#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tt {

World::World(Platform& platform) : platform_(platform) {
  draw_list_.reserve(256);
  due_timers_.reserve(64);
  order_.reserve(256);
}

World::~World() = default;

// ---------------------------------------------------------------- entities

Entity* World::create(TypeId type, float x, float y, int depth) {
  if (!types_.valid(type)) return nullptr;
  const TypeInfo& info = types_.info(type);
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.entity = info.make();
  Entity* e = s.entity.get();
  e->world_ = this;
  e->info_ = &info;
  e->id_ = EntityId{slot, s.generation};
  e->serial_ = next_serial_++;
  e->x = e->xstart = x;
  e->y = e->ystart = y;
  e->depth = depth;
  e->persistent = info.persistent;
  order_.push_back(e);
  e->onCreate();
  return e;
}

Entity* World::get(EntityId id) const {
  if (id.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.slot];
  if (s.generation != id.generation || !s.entity) return nullptr;
  Entity* e = s.entity.get();
  return (e->dead_ || e->parked_) ? nullptr : e;
}

int World::count(TypeId type) const {
  if (type < 0) return 0;
  int n = 0;
  for (const Entity* e : order_) n += (!e->dead_ && e->is(type)) ? 1 : 0;
  return n;
}

Entity* World::first(TypeId type) const {
  if (type < 0) return nullptr;
  for (Entity* e : order_)
    if (!e->dead_ && e->is(type)) return e;
  return nullptr;
}

Entity* World::nearest(TypeId type, float x, float y) const {
  if (type < 0) return nullptr;
  Entity* best = nullptr;
  float best_d = 0;
  for (Entity* e : order_) {
    if (e->dead_ || !e->is(type)) continue;
    const float d = (e->x - x) * (e->x - x) + (e->y - y) * (e->y - y);
    if (!best || d < best_d) {
      best = e;
      best_d = d;
    }
  }
  return best;
}

size_t World::liveCount() const {
  size_t n = 0;
  for (const Entity* e : order_) n += e->dead_ ? 0 : 1;
  return n;
}

void World::reap() {
  if (!any_dead_) return;
  any_dead_ = false;
  std::erase_if(order_, [](const Entity* e) { return e->dead_; });
  std::erase_if(schedules_, [this](const Attached& a) {
    const Slot& s = slots_[a.owner.slot];
    return s.generation != a.owner.generation || !s.entity || s.entity->dead_;
  });
  for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
    Slot& s = slots_[slot];
    if (s.entity && s.entity->dead_) {
      s.entity.reset();
      ++s.generation;  // the old id never names another entity
      free_slots_.push_back(slot);
    }
  }
}

// ----------------------------------------------------------------- screens

const ScreenDef* World::screenDef() const {
  return screens_.valid(screen_) ? &screens_.get(screen_) : nullptr;
}

bool World::gotoScreen(ScreenId target) {
  if (!screens_.valid(target)) return false;
  pending_screen_ = target;
  return true;
}

void World::start(ScreenId first) {
  if (screen_ != kNone || !screens_.valid(first)) return;
  enterScreen(first);
}

void World::enterScreen(ScreenId id) {
  screen_ = id;
  const ScreenDef& def = screens_.get(id);
  auto parked = std::find_if(parked_.begin(), parked_.end(),
                             [id](const Parked& p) { return p.screen == id; });
  if (parked != parked_.end()) {
    for (Entity* e : parked->entities) {
      e->parked_ = false;
      order_.push_back(e);
    }
    parked_.erase(parked);
  } else {
    for (const Placement& p : def.placed) create(p.type, p.x, p.y, p.depth);
    if (def.creation) def.creation();
  }
  platform_.screenStarted(def.name);
  runPhase(Handler::kScreenStart, &Entity::onScreenStart);
}

void World::changeScreen() {
  if (pending_screen_ == kNone) return;
  const ScreenId target = pending_screen_;
  pending_screen_ = kNone;

  runPhase(Handler::kScreenEnd, &Entity::onScreenEnd);
  platform_.screenEnded(screens_.name(screen_));

  // Entities that end with their screen leave without their destroy
  // handler; a persistent screen parks them until it is shown again.
  const bool keep = screens_.get(screen_).persistent;
  Parked park{screen_, {}};
  for (Entity* e : order_) {
    if (e->dead_ || e->persistent) continue;
    if (keep) {
      e->parked_ = true;
      park.entities.push_back(e);
    } else {
      e->dead_ = true;
      any_dead_ = true;
    }
  }
  if (keep) {
    std::erase_if(order_, [](const Entity* e) { return e->parked_; });
    parked_.push_back(std::move(park));
  }
  reap();
  enterScreen(target);
}

// ------------------------------------------------------------------ frames

// The order of one frame. Everything in the engine that runs handlers runs
// them from here, in this order:
//  1. service notifications that arrived since the last frame
//  2. early frame handlers
//  3. timers that reach 0
//  4. the platform's direct key and pointer handlers (back, Tab, Home; press,
//     release, global press/release and pointer-enter of the primary pointer)
//  5. schedules
//  6. frame handlers
//  7. late frame handlers
//  8. animation (frame advance, animation-end handlers)
//  9. drawing: draw pass into the frame canvas, presentation, post-draw pass,
//     overlay pass, then what the device shows above the game (the platform's)
// 10. a requested change of screen: screen-end handlers, then the new
//     screen's entities, its creation step and every screen-start handler
// 11. destroyed entities are reclaimed
void World::step() {
  if (on_frame_start) on_frame_start();
  dispatchNotifications();
  runPhase(Handler::kEarlyFrame, &Entity::onEarlyFrame);
  runTimers();
  runDirectInput();
  runSchedules();
  runPhase(Handler::kFrame, &Entity::onFrame);
  runPhase(Handler::kLateFrame, &Entity::onLateFrame);
  advanceAnimations();
  drawFrame();
  changeScreen();
  reap();
  ++frame_;
}

void World::runPhase(Handler kind, void (Entity::*fn)()) {
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = order_[i];
    if (!e->dead_ && e->info_->has(kind)) (e->*fn)();
  }
}

void World::dispatchNotifications() {
  notifications_.clear();
  platform_.takeNotifications(notifications_);
  for (const Json& note : notifications_) {
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
      Entity* e = order_[i];
      if (!e->dead_ && e->info_->has(Handler::kNotify)) e->onNotify(note);
    }
  }
}

// A timer set to n > 0 runs its handler n frames later; it is idle (-1)
// while the handler runs, so the handler may set it again. All counts move
// first and the handlers run after, so a timer a handler sets in this pass
// (its own next one, or another entity's) waits for the next frame whatever
// its index or the entity's place in the order.
void World::runTimers() {
  due_timers_.clear();
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = order_[i];
    if (e->dead_) continue;
    for (int t = 0; t < kTimerCount; ++t) {
      int& count = e->timer[static_cast<size_t>(t)];
      if (count < 0) continue;
      if (count == 0) {  // set to 0: nothing to wait for, and nothing runs
        count = -1;
        continue;
      }
      if (--count == 0) due_timers_.push_back({e, t});
    }
  }
  for (const DueTimer& d : due_timers_) {
    int& count = d.entity->timer[static_cast<size_t>(d.timer)];
    // Gone, or set again by an earlier handler of this pass: that wins.
    if (d.entity->dead_ || count != 0) continue;
    count = -1;
    d.entity->onTimer(d.timer);
  }
}

const PointerState& World::pointer(int k) const {
  return platform_.input().pointers[static_cast<size_t>(std::clamp(k, 0, kPointerCount - 1))];
}

float World::pointerX(int k) const {
  const PointerState& p = pointer(k);
  if (view.port_w <= 0) return view.x;
  return view.x + (p.x - view.port_x) * view.w / view.port_w;
}

float World::pointerY(int k) const {
  const PointerState& p = pointer(k);
  if (view.port_h <= 0) return view.y;
  return view.y + (p.y - view.port_y) * view.h / view.port_h;
}

void World::runDirectInput() {
  InputState& in = platform_.input();
  if (in.back && !in.backConsumed) runPhase(Handler::kBackKey, &Entity::onBackKey);
  if (in.tab) runPhase(Handler::kTab, &Entity::onTab);
  if (in.home) runPhase(Handler::kHome, &Entity::onHome);
  if (in.primarySuppressed) return;

  const PointerState& p = in.pointers[0];
  const float px = pointerX(0), py = pointerY(0);
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = order_[i];
    const TypeInfo& info = *e->info_;
    if (e->dead_) continue;
    const bool wants_hit = info.has(Handler::kPress) || info.has(Handler::kRelease) ||
                           info.has(Handler::kPointerEnter);
    const bool over = wants_hit && e->hit(px, py, false);
    if (p.pressed) {
      if (over && info.has(Handler::kPress)) e->onPress();
      if (!e->dead_ && info.has(Handler::kGlobalPress)) e->onGlobalPress();
    }
    if (p.released && !e->dead_) {
      if (over && info.has(Handler::kRelease)) e->onRelease();
      if (!e->dead_ && info.has(Handler::kGlobalRelease)) e->onGlobalRelease();
    }
    if (info.has(Handler::kPointerEnter) && !e->dead_) {
      const bool entered = over && !e->pointer_over_;
      e->pointer_over_ = over;
      if (entered) e->onPointerEnter();
    }
  }
}

Schedule& World::attachSchedule(Entity& owner) {
  if (Schedule* s = scheduleOf(owner.id())) return *s;
  schedules_.push_back({owner.id(), std::make_unique<Schedule>()});
  return *schedules_.back().schedule;
}

Schedule* World::scheduleOf(EntityId owner) {
  for (Attached& a : schedules_)
    if (a.owner == owner) return get(owner) ? a.schedule.get() : nullptr;
  return nullptr;
}

void World::runSchedules() {
  // By index: a routine may attach another schedule.
  for (size_t i = 0; i < schedules_.size(); ++i) {
    if (!get(schedules_[i].owner)) continue;
    schedules_[i].schedule->advance(routines_);
  }
}

void World::advanceAnimations() {
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity* e = order_[i];
    if (e->dead_ || e->image == kNoImage || e->anim_speed == 0) continue;
    const int frames = e->frameCount();
    if (frames <= 0) continue;
    e->frame += e->anim_speed;
    const auto nf = static_cast<float>(frames);
    if (e->frame >= nf) {
      e->frame = std::fmod(e->frame, nf);
      if (e->info_->has(Handler::kAnimationEnd)) e->onAnimationEnd();
    } else if (e->frame < 0) {
      e->frame = std::fmod(e->frame, nf) + nf;
      if (e->info_->has(Handler::kAnimationEnd)) e->onAnimationEnd();
    }
  }
}

void World::drawFrame() {
  int win_w = 0, win_h = 0;
  platform_.windowSize(win_w, win_h);
  Renderer& r = platform_.renderer();
  r.beginFrame(win_w, win_h, view);

  draw_list_.clear();
  constexpr HandlerMask kDraws =
      bit(Handler::kDraw) | bit(Handler::kPostDraw) | bit(Handler::kOverlayDraw);
  for (Entity* e : order_)
    if (!e->dead_ && e->visible && (e->image != kNoImage || (e->info_->handlers & kDraws)))
      draw_list_.push_back(e);
  // Far (high depth) first; equal depths in creation order.
  std::sort(draw_list_.begin(), draw_list_.end(), [](const Entity* a, const Entity* b) {
    return a->depth != b->depth ? a->depth > b->depth : a->serial_ < b->serial_;
  });

  r.setTarget(DrawTarget::kFrameCanvas);
  const ScreenDef* def = screenDef();
  r.clear(def ? def->background : kWhite);
  for (Entity* e : draw_list_) {
    if (e->dead_) continue;
    if (e->info_->has(Handler::kDraw))
      e->onDraw();
    else if (e->image != kNoImage)
      e->drawSelf();
  }

  r.setTarget(DrawTarget::kWindow);
  if (auto_present) r.presentFrameCanvas();
  for (Entity* e : draw_list_)
    if (!e->dead_ && e->info_->has(Handler::kPostDraw)) e->onPostDraw();
  for (Entity* e : draw_list_)
    if (!e->dead_ && e->info_->has(Handler::kOverlayDraw)) e->onOverlayDraw();
  platform_.drawAboveGame(images_);
  r.endFrame();
}

}  // namespace tt
