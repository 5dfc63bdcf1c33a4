// The base of every interface entity: the touch dispatcher (mtPool) runs its
// press, release, global press and global release handlers and keeps the
// pointer fields below up to date.
#pragma once

#include "game/base/app.h"

namespace tt::game {

// The fields hold their defaults from construction, so subtypes' create
// handlers need not run a base create handler first.
class mtObj : public Obj {
 public:
  // Whether a layout point lies on the entity: its box, or its exact shape
  // when `mt_prec` is set. Subtypes without an image answer themselves.
  virtual bool mtHit(float px, float py) const;

  bool mt_enable = true;  // false: the dispatcher skips it, releases included
  bool mt_prec = false;
  bool mt_global = false;   // also gets global press/release for every pointer
  int mt_devId_p = -1;      // pointer 0..4 that owns the current press; -1: not pressed
  int mt_globalDevId = -1;  // global entities: the pointer that last went down anywhere
  // The owning pointer's position, layout units, and its value before the
  // last update by a press or by tracking.
  float mt_mouse_x = 0, mt_mouse_y = 0;
  float mt_mouse_xprev = 0, mt_mouse_yprev = 0;
  bool mt_over = false;  // the owning pointer is over the entity
};

}  // namespace tt::game
