// Dialogs: a modal window in the middle of the screen over a screen locker,
// with a close button and the parts of its kind (buttons, one text, a
// picture). The kinds: "no_inet", "exit", "rate_us", and the melody
// keepsake's "melody_kept", "melody_none", "melody_no_room" and
// "melody_no_folder".
//
// Opening: create a `dlg` and set its `name` in the same frame (open_dialog
// does both); the parts are built one frame later. Closing: custom handler
// kDialogClose of any dialog removes every dialog and all their parts; the
// close button, the locker and the back key run it.
#pragma once

#include "engine/ids.h"
#include "game/ui/btn.h"
#include "game/ui/mt_obj.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tt::game {

// Custom handlers of dlg.
inline constexpr int kDialogClose = 0;  // closes every dialog
inline constexpr int kDialogBuild = 1;  // builds the parts, once
// Timer of dlg that runs the build a frame after creation.
inline constexpr int kDialogBuildTimer = 1;

// Depths: the window; its buttons, text and picture 1, 2 and 3 nearer; its
// close button nearest; its locker just behind it.
inline constexpr int kDialogDepth = -100;
inline constexpr int kDialogLockerDepth = kDialogDepth + 3;
inline constexpr int kDialogCloseDepth = kDialogDepth - 10;
inline constexpr float kDialogScale = 0.9f;
// The close button's place: in from the window's right edge, down from its
// top edge, layout units.
inline constexpr float kCloseInset = 22, kCloseDrop = 60;

// Layout rows of the parts, layout units of the 1024 x 575 reference view
// with the window at its centre; the row's index is its key.
struct LayoutPos {
  float x, y;
};
std::optional<LayoutPos> get_btn_pos(int ind);
std::optional<LayoutPos> get_text_pos(int ind);
std::optional<LayoutPos> get_pic_pos(int ind);

class dlg : public mtObj {
 public:
  void onCreate() override;
  void onTimer(int n) override;
  void onUser(int n) override;
  void onBackKey() override;

  std::string name;  // the kind; "" until the creator sets it
  // A line of its own under the kind's text (where a kept melody went);
  // set by the creator with the name, empty for none.
  std::string detail;
  EntityId scr = kNoEntity;  // its screen locker
  EntityId ist = kNoEntity;  // its close button
  bool inited = false;

 private:
  uint64_t created_frame_ = 0;
};

// Fields of the developer layout mode, carried by every movable part.
struct DevModeFields {
  bool dev_mode = false;
  bool md = false;
  float md_x = 0, md_y = 0;
};

// Every part also answers the developer layout mode's keys and drag
// (game/dev/layout_mode.h).
class dlg_btn : public btn, public DevModeFields {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;
  void onPress() override;
  void onGlobalRelease() override;
  void onFrame() override;
  void onTab() override;
  void onHome() override;

  RoutineId use = kNone;  // run on activation
  int ind = -1;           // row in get_btn_pos
};

// The text and the picture share the mode's handlers.
class dlg_free_part : public mtObj, public DevModeFields {
 public:
  void onPress() override;
  void onGlobalRelease() override;
  void onFrame() override;
  void onTab() override;
  void onHome() override;
  void onDraw() override;
  int ind = -1;  // row in its table

 protected:
  virtual bool isText() const = 0;
};

class dlg_text : public dlg_free_part {
 public:
  void onDraw() override;
  void onDestroy() override;
  void onScreenEnd() override;

  ImageId spr_text = kNoImage;  // owned by the app controller's table; also the hit shape
  Color col = kWhite;
  bool owns_text = false;  // an image of its own, freed with the part

 protected:
  bool isText() const override { return true; }

 private:
  void freeOwnText();
};

class dlg_pic : public dlg_free_part {
 protected:
  bool isText() const override { return false; }
};

// Creates the parts of the kind `name` around `window`; false, with one
// debug line and nothing made, for a kind that is not one of the three.
bool get_dialog(dlg& window, std::string_view name);

// Whether `name` is a kind get_dialog builds.
bool is_dialog_kind(std::string_view name);

// Opens a dialog of `kind` at the centre of the screen; for an unknown kind
// one debug line and nothing opens (nullptr). `detail`, when given, is a
// line of its own under the kind's text.
dlg* open_dialog(App& app, std::string_view kind, std::string_view detail = {});

// Runs custom handler kDialogClose of every open dialog.
void dialog_ok(App& app);

// The rating dialog's feedback button: closes the dialog and opens the
// parental gate; on the right answer a mail to the maker's support opens.
void send_feedback(App& app);
// The maker's support address (a build setting).
std::string_view support_mail();

}  // namespace tt::game
