// The background entity: lives for the whole run, at the centre of the
// screen, draws the current screen's background over the whole visible view
// and takes the device back key when nothing nearer asks for it.
#pragma once

#include "engine/render.h"
#include "game/base/app.h"

#include <string_view>

namespace tt::game {

class bg : public Obj {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onScreenStart() override;
  void onDraw() override;
  void onBackKey() override;

  // The file of the background bg loaded itself and holds; empty when it
  // holds none (the language screen's comes from the image cache).
  std::string_view loaded_path() const;

 private:
  ImageId background(int kind);
  void release();
  void askExit();

  TypeId dlg_type_ = kNone;  // kNone while no dialog type is registered
  // Only the background in use is held: each is 1440 x 800 (4.6 MB of
  // pixels), and the next screen that shows it reads it again.
  ImageId owned_ = kNoImage;
  int owned_kind_ = -1;  // index into the background files; -1: none held
  // One bit per background file that failed to load; it is not tried again.
  unsigned failed_ = 0;
};

// Where an image lands when stretched over the rectangle (x, y, w, h) of
// layout units, whatever its origin; a frameless image draws nothing
// (scales 0).
ImageDraw stretched_draw(ImageId image, const ImageDesc& desc, float x, float y, float w, float h);

// Where the background lands for the visible view (x, y, w, h): at its own
// size, centred on the reference area (ref_w x ref_h from 0, 0), when it
// covers the view there, so round art stays round at every window shape;
// stretched over the view only when it would leave part of it bare.
ImageDraw background_draw(ImageId image, const ImageDesc& desc, float ref_w, float ref_h, float x,
                          float y, float w, float h);

// Whether any button of the btn family is frozen in its press animation.
bool any_button_frozen(World& world);

}  // namespace tt::game
