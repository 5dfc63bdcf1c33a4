/*
 * Copies the pointers' state once per frame, hands out the back key, then walks the interface
 * entities. Global handlers and releases run during the walk, while the nearest entity hit by a
 * new press is only remembered and gets its handler afterwards. The pointer arrays must be filled
 * before the walk reads them. `mt_devId_p` links the frames: a press sets it, later walks track
 * that pointer, and its release resets it to -1.
 */
#include "game/ui/mt_pool.h"

#include "game/ui/mt_obj.h"

namespace tt::game {

namespace {

// The global pass of a global entity, once per frame, before its pointers
// are looked at. The previous-position fields stay as they are.
void globalPass(mtObj& e, const mtPool& pool, const std::array<float, kPointerCount>& px,
                const std::array<float, kPointerCount>& py) {
  for (int n = 0; n < kPointerCount && e.alive(); ++n) {
    const auto i = static_cast<size_t>(n);
    if (pool.mt_left_pressed[i]) {
      e.mt_globalDevId = n;
      e.mt_mouse_x = px[i];
      e.mt_mouse_y = py[i];
      e.onGlobalPress();
      if (!e.alive()) return;
    }
    if (pool.mt_left_released[i]) {
      e.mt_mouse_x = px[i];
      e.mt_mouse_y = py[i];
      e.onGlobalRelease();
      if (!e.alive()) return;
    }
    // Keeps the position on the last pressed pointer, also after the release of a lower-numbered
    // one has just overwritten it.
    if (n == e.mt_globalDevId) {
      e.mt_mouse_x = px[i];
      e.mt_mouse_y = py[i];
    }
  }
}

void follow(mtObj& e, float x, float y) {
  e.mt_mouse_xprev = e.mt_mouse_x;
  e.mt_mouse_yprev = e.mt_mouse_y;
  e.mt_mouse_x = x;
  e.mt_mouse_y = y;
}

}  // namespace

void mtPool::onCreate() {
  mt_obj_type_ = world().types().idOf<mtObj>();
}

void mtPool::onEarlyFrame() {
  World& w = world();
  for (int k = 0; k < kPointerCount; ++k) {
    const auto i = static_cast<size_t>(k);
    const PointerState& p = w.pointer(k);
    mt_left_pressed[i] = p.pressed;
    mt_left_released[i] = p.released;
    px_[i] = w.pointerX(k);
    py_[i] = w.pointerY(k);
  }
  dispatchBackKey();
  walk();
  suppressDirectPointer();
}

void mtPool::dispatchBackKey() {
  InputState& in = app().platform().input();
  if (!in.back) return;
  // Set even when no entity takes the key.
  in.backConsumed = true;
  EntityId chosen = kNoEntity;
  int best = kBackKeyDepthLimit;
  world().forEachLive([&](const Entity& e) {
    // The strict comparison leaves out depth 99999 itself, and among equal depths the first one
    // visited wins.
    if (!e.track_back_key.value_or(false) || e.depth >= best) return;
    best = e.depth;
    chosen = e.id();
  });
  if (Entity* e = world().get(chosen)) e->onBackKey();
}

void mtPool::walk() {
  EntityId hit_id = kNoEntity;
  int hit_pointer = -1;
  int hit_depth = 0;
  world().forEach(mt_obj_type_, [&](Entity& entity) {
    // The registry only accepts mtObj's descendants as classes deriving
    // from it.
    auto& e = static_cast<mtObj&>(entity);
    if (!e.mt_enable) return;
    if (e.mt_global) globalPass(e, *this, px_, py_);
    for (int k = 0; k < kPointerCount && e.alive(); ++k) {
      const auto i = static_cast<size_t>(k);
      const bool owns = e.mt_devId_p == k;
      // A pointer concerns an entity only while it owns the press or has just gone down; the
      // others skip the hit test.
      if (!owns && !mt_left_pressed[i]) continue;
      const bool hit = e.mtHit(px_[i], py_[i]);
      if (owns) {
        follow(e, px_[i], py_[i]);
        e.mt_over = hit;
      }
      // A smaller depth is nearer. One candidate is kept across all entities and pointers, so a
      // frame hands out at most one press; with depths 10, 5, 5 the second entity gets it.
      if (mt_left_pressed[i] && hit && (hit_pointer < 0 || e.depth < hit_depth)) {
        hit_id = e.id();
        hit_pointer = k;
        hit_depth = e.depth;
      }
      if (!owns || !mt_left_released[i]) continue;
      // onRelease needs the pointer to be over the entity, onGlobalRelease does not. Ownership is
      // cleared last, so both handlers still see the pointer in `mt_devId_p`.
      if (hit) e.onRelease();
      if (!e.alive()) return;
      e.onGlobalRelease();
      e.mt_over = false;
      e.mt_devId_p = -1;
    }
  });
  // Looked up by id because a handler run during the walk may have destroyed the entity since it
  // was hit.
  auto* pressed = dynamic_cast<mtObj*>(world().get(hit_id));
  if (!pressed) return;
  const auto i = static_cast<size_t>(hit_pointer);
  pressed->mt_devId_p = hit_pointer;
  // The position must be current before onPress, since handlers such as drag's compute from it.
  follow(*pressed, px_[i], py_[i]);
  pressed->mt_over = true;
  pressed->onPress();
}

// On the menu-like screens every pointer reaches entities through the
// dispatcher alone; the music screens rely on the platform's own handlers of
// the primary pointer as well.
void mtPool::suppressDirectPointer() {
  const App& a = app();
  const ScreenId s = a.screen();
  const Ids& ids = a.ids;
  if (s == ids.rm_menu || s == ids.rm_parental || s == ids.rm_age_input || s == ids.rm_langSel)
    a.platform().input().primarySuppressed = true;
}

}  // namespace tt::game
