/*
 * Adds the interface types and the dialog routines to the app's world. Each type comes after the
 * parent it names: mtObj before its subtypes, and btn before btn_close, btnBack and dlg_btn.
 */
#include "game/register.h"
#include "game/ui/btn.h"
#include "game/ui/btn_animal.h"
#include "game/ui/btn_back.h"
#include "game/ui/btn_close.h"
#include "game/ui/btn_text.h"
#include "game/ui/dlg.h"
#include "game/ui/drag.h"
#include "game/ui/mt_obj.h"
#include "game/ui/mt_pool.h"
#include "game/ui/screen_locker.h"

namespace tt::game {

void registerUiTypes(App& app) {
  TypeRegistry& types = app.world.types();
  // Has no mtObj parent, so the dispatcher's own walk over mtObj does not visit it.
  types.add<mtPool, void>("mtPool", {.persistent = true});
  types.add<mtObj, void>("mtObj");
  types.add<btn, mtObj>("btn");
  types.add<btn_close, btn>("btn_close");
  types.add<btn_text, mtObj>("btn_text");
  types.add<screen_locker, mtObj>("screen_locker");
  types.add<btn_animal, mtObj>("btn_animal");
  types.add<drag, mtObj>("drag");
  types.add<btnBack, btn>("btnBack");
  types.add<dlg, mtObj>("dlg");
  types.add<dlg_btn, btn>("dlg_btn");
  types.add<dlg_text, mtObj>("dlg_text");
  types.add<dlg_pic, mtObj>("dlg_pic");

  // Dialog button actions, named in the dialog kinds' table.
  RoutineRegistry& routines = app.world.routines();
  // The routines hold `app` by reference, so it must outlive any run of them.
  routines.add("dialog_ok", [&app] { dialog_ok(app); });
  routines.add("send_feedback", [&app] { send_feedback(app); });
}

}  // namespace tt::game
