// The transition into a new screen: a cross-fade (10 frames) or a blurred
// slide (25 frames) from a snapshot of the screen being left. It presents
// the frame canvas itself while it runs and ends itself.
#pragma once

#include "game/base/app.h"

namespace tt::game {

class swap_room : public Obj {
 public:
  static constexpr int kNoTransition = -1;
  static constexpr int kSlide = 1;  // any other type cross-fades
  // Custom handlers: the creator starts it; it ends itself.
  static constexpr int kStart = 0, kFinish = 1;

  void onCreate() override;
  void onDestroy() override;
  void onUser(int n) override;
  void onDraw() override {}  // nothing in the frame canvas
  void onPostDraw() override;

  int type = 0;
  double pos = 0;          // progress, 0..1
  double anim_sped = 0.1;  // progress per frame

 private:
  void start();
  void finish();
  // The snapshot covering the port with its top-left at window pixel
  // (x, y); false when there is none.
  bool snapshotAt(float x, float y, ImageDraw& d) const;

  ShaderId blur_ = kNone;
  ShaderParam blur_lvl_;
  ShaderParam pixel_size_;
  bool presenting_ = false;  // switched automatic presentation off
};

}  // namespace tt::game
