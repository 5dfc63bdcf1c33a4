// The entity: one live instance of a registered type.
//
// Handlers are virtual members; a type inherits its parent type's handlers
// through C++ inheritance, and runs the parent's handler of the same kind by
// calling the base class's member (`Parent::onTimer(n)`). The registry finds
// out at registration which handlers a type defines (type_registry.h), so
// the frame loop skips entities with nothing to run.
//
// Positions are layout units; lower depth is drawn nearer the viewer.
#pragma once

#include "engine/color.h"
#include "engine/handler.h"
#include "engine/ids.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace tt {

class World;
struct TypeInfo;

class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  // --- handlers; the defaults do nothing ---
  virtual void onCreate() {}
  virtual void onDestroy() {}
  virtual void onEarlyFrame() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  // Draw pass (frame canvas, layout units). Without a draw handler an entity
  // with an image draws that image at its position.
  virtual void onDraw() {}
  virtual void onOverlayDraw() {}  // window space, after the canvas is shown
  virtual void onPostDraw() {}     // window pixels, after the canvas is complete
  virtual void onPress() {}
  virtual void onRelease() {}
  virtual void onGlobalPress() {}
  virtual void onGlobalRelease() {}
  virtual void onPointerEnter() {}
  virtual void onBackKey() {}
  virtual void onTab() {}
  virtual void onHome() {}
  virtual void onScreenStart() {}
  virtual void onScreenEnd() {}
  virtual void onAnimationEnd() {}
  virtual void onNotify(const nlohmann::json& /*notification*/) {}
  virtual void onTimer(int /*n*/) {}  // n in 0..11
  virtual void onUser(int /*n*/) {}   // n in 0..15, run by code

  // Runs a handler at once, as code does with timers it does not wait for.
  void runTimer(int n) { onTimer(n); }
  void runUser(int n) { onUser(n); }

  // --- identity ---
  EntityId id() const { return id_; }
  uint32_t serial() const { return serial_; }  // creation number, 1 = first of the run
  TypeId type() const;
  const TypeInfo& typeInfo() const { return *info_; }
  bool is(TypeId base) const;  // this type or a descendant of `base`
  bool alive() const { return !dead_; }
  World& world() const { return *world_; }

  // Runs the destroy handler now; the entity leaves every iteration at once
  // and its memory is reclaimed at the end of the frame.
  void destroy();

  // --- image and animation ---
  // Frames advance by `anim_speed` per game frame; passing the last frame
  // wraps and runs the animation-end handler.
  int frameCount() const;  // of the current image (its track); 0 without image
  // Plays the track `name` of the entity's animation image from frame 0;
  // false, and nothing changes, when the image has no such track.
  bool startTrack(std::string_view name);
  std::string_view trackName() const;  // the track playing; empty for plain images
  int frameIndex() const { return static_cast<int>(frame); }

  // Bounding box of the image's opaque area at the entity's position and
  // scale, layout units (an animation's: its whole canvas). Without image:
  // an empty box at the position.
  struct Box {
    float left, top, right, bottom;
  };
  Box bbox() const;
  // Hit test of a layout point: the box, or the exact shape when `precise`.
  bool hit(float px, float py, bool precise) const;
  // Draws the current image frame at the position with the entity's look,
  // its alpha times `fade`; an animation image is posed at the frame of its
  // track (skeleton.h).
  void drawSelf(float fade = 1) const;

  // --- plain fields, read and written by handlers ---
  float x = 0, y = 0;
  float xstart = 0, ystart = 0;  // position at creation
  int depth = 0;
  ImageId image = kNoImage;
  float frame = 0;       // frame index, fractional while animating
  float anim_speed = 1;  // frames per game frame
  int track = 0;         // track of an animation image (skeleton.h)
  float xscale = 1, yscale = 1;
  float angle = 0;  // degrees
  float alpha = 1;
  Color tint = kWhite;
  bool visible = true;
  bool persistent = false;  // survives screen changes; from the type unless set
  std::array<int, kTimerCount> timer = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Declared by entities that may receive the device back key; absent means
  // the entity never does.
  std::optional<bool> track_back_key;

 private:
  friend class World;
  World* world_ = nullptr;
  const TypeInfo* info_ = nullptr;
  EntityId id_{};
  uint32_t serial_ = 0;
  bool dead_ = false;
  bool destroying_ = false;
  bool parked_ = false;        // kept aside by a persistent screen that is not shown
  bool pointer_over_ = false;  // primary pointer over it last frame (pointer-enter)
};

}  // namespace tt
