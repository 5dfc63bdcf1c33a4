// The background entity: lives for the whole run, at the centre of the
// screen, draws the current screen's background over the whole visible view
// and takes the device back key when nothing nearer asks for it.
#pragma once

#include "engine/render.h"
#include "game/app/app.h"

#include <string_view>

namespace tt::game {

class bg : public Obj {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onScreenStart() override;
  void onDraw() override;
  void onBackKey() override;

  // The backgrounds of the menu screens and the three music screens: loaded
  // on their first use and kept for the run (kNoImage until then, and when
  // the file cannot be loaded).
  ImageId main_menu_background = kNoImage;
  ImageId first_room_background = kNoImage;
  ImageId second_room_background = kNoImage;
  ImageId third_room_background = kNoImage;

 private:
  ImageId background(ImageId& slot, bool& tried, std::string_view path);
  void askExit();

  TypeId dlg_type_ = kNone;  // kNone while no dialog type is registered
  // A background whose file failed to load is not tried again.
  bool menu_tried_ = false, first_tried_ = false, second_tried_ = false, third_tried_ = false;
};

// Where an image lands when stretched over the rectangle (x, y, w, h) of
// layout units, whatever its origin; a frameless image draws nothing
// (scales 0).
ImageDraw stretched_draw(ImageId image, const ImageDesc& desc, float x, float y, float w, float h);

// Whether any button of the btn family is frozen in its press animation.
bool any_button_frozen(World& world);

}  // namespace tt::game
