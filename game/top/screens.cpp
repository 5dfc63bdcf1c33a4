#include "game/age/age_input.h"
#include "game/base/free_res.h"
#include "game/base/navigation.h"
#include "game/base/view.h"
#include "game/lang/lang_control.h"
#include "game/menus/parent_corner.h"
#include "game/menus/rm_menu.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/music/register_transport.h"
#include "game/music/third_room_controller.h"
#include "game/register.h"
#include "game/services/analytics.h"
#include "game/top/start.h"
#include "game/ui/btn_back.h"

namespace tt::game {

namespace {
// The creation step of rm_free_res (after the view set-up): reports the
// main-menu entry, the first-session one on a fresh install.
void free_res_screen_created(App& app) {
  send_first_time(app, events::kFirstEnterMenu,
                  {events::kOther, events::kFirstSession, "main_menu", "enter"},
                  {events::kOther, "main_menu", "enter"});
}

ScreenId addScreen(App& app, std::string name) {
  ScreenDef def;
  def.name = std::move(name);
  return app.world.screens().add(std::move(def));
}
// Eight big keys across the lower part of the reference area, each title
// above its key; x beyond 900 stays free for the transport buttons. The
// titles come first: a title's timers have then been counted in the frame
// a key starts its bounce, so the bounce's first step is the only one in
// that frame.
void placePiano(App& app, ScreenDef& def) {
  constexpr float kFirstKeyX = 80, kKeyPitch = 104, kKeyY = 400, kTitleY = 218;
  constexpr int kDepth = 0;  // in front of the background (bg, depth 1)
  const TypeRegistry& types = app.world.types();
  for (const bool keys : {false, true}) {
    for (size_t k = 0; k < kPianoKeys.size(); ++k) {
      const std::string_view type = keys ? kPianoKeys[k].button : kPianoKeys[k].title;
      const float x = kFirstKeyX + kKeyPitch * static_cast<float>(k);
      def.placed.push_back({types.find(type), x, keys ? kKeyY : kTitleY, kDepth});
    }
  }
}
// Eight boards across the bottom of the reference area, a cat standing on
// each, drawn over its board; x beyond 900 stays free for the transport
// buttons. The cats come first: a cat's timers have then been counted in
// the frame its board is pressed, so its jump starts in the next frame.
void placeCats(App& app, ScreenDef& def) {
  constexpr float kFirstBoardX = 64, kBoardPitch = 110, kBoardY = 520, kCatY = 448;
  // Nearer than the background (bg, depth 1), each cat nearer than its board.
  constexpr int kCatDepth = -1, kBoardDepth = 0;
  const TypeRegistry& types = app.world.types();
  for (const bool boards : {false, true}) {
    for (size_t k = 0; k < kCatKeys.size(); ++k) {
      const std::string_view type = boards ? kCatKeys[k].board : kCatKeys[k].cat;
      const float x = kFirstBoardX + kBoardPitch * static_cast<float>(k);
      def.placed.push_back(
          {types.find(type), x, boards ? kBoardY : kCatY, boards ? kBoardDepth : kCatDepth});
    }
  }
}
// Eight animals in a row, each standing over its button along the bottom
// of the reference area; x beyond 900 stays free for the transport buttons.
void placeAnimals(App& app, ScreenDef& def) {
  constexpr float kFirstX = 64, kPitch = 110, kButtonY = 520, kAnimalY = 364;
  constexpr int kDepth = 0;  // in front of the background (bg, depth 1)
  const TypeRegistry& types = app.world.types();
  for (const bool buttons : {false, true}) {
    for (size_t k = 0; k < kAnimalKeys.size(); ++k) {
      const std::string_view type = buttons ? kAnimalKeys[k].button : kAnimalKeys[k].animal;
      const float x = kFirstX + kPitch * static_cast<float>(k);
      def.placed.push_back({types.find(type), x, buttons ? kButtonY : kAnimalY, kDepth});
    }
  }
}
}  // namespace

void registerScreens(App& app) {
  registerNavigationTypes(app);
  ScreenDef first;
  first.name = "rm_start";
  first.placed.push_back({app.world.types().idOf<start>(), 0, 0, 0});
  first.creation = [&app] { setup_start_view(app); };
  Ids& ids = app.ids;
  ids.rm_start = app.world.screens().add(std::move(first));
  ids.rm_menu = addScreen(app, "rm_menu");
  app.world.screens().getMutable(ids.rm_menu).creation = [&app] { menu_screen_created(app); };
  ids.rm_free_res = addScreen(app, "rm_free_res");
  ids.firstRoom = addScreen(app, "firstRoom");
  // The view is fitted to the window as these screens are made; the music
  // screens entered through rm_free_res keep the view it fitted.
  app.world.screens().getMutable(ids.rm_free_res).creation = [&app] {
    setup_view(app);
    free_res_screen_created(app);
  };
  app.world.screens().getMutable(ids.firstRoom).creation = [&app] { setup_view(app); };
  placePiano(app, app.world.screens().getMutable(ids.firstRoom));
  ids.secondRoom = addScreen(app, "secondRoom");
  placeCats(app, app.world.screens().getMutable(ids.secondRoom));
  ids.thirdRoom = addScreen(app, "thirdRoom");
  placeAnimals(app, app.world.screens().getMutable(ids.thirdRoom));
  for (const ScreenId room : {ids.firstRoom, ids.secondRoom, ids.thirdRoom})
    placeTransportButtons(app, app.world.screens().getMutable(room));
  app.world.screens()
      .getMutable(ids.thirdRoom)
      .placed.push_back({app.world.types().idOf<thirdRoomController>(), 0, 0, 0});
  // The parent corner, and the language screen with only its way back for now.
  ids.rm_parental = addScreen(app, "rm_parental");
  app.world.screens().getMutable(ids.rm_parental).creation = [&app] {
    parental_screen_created(app);
  };
  ids.rm_langSel = addScreen(app, "rm_langSel");
  {  // the language screen: its controller makes the tiles
    ScreenDef& lang = app.world.screens().getMutable(ids.rm_langSel);
    lang.placed.push_back({app.world.types().idOf<lang_control>(), 0, 0, 0});
    lang.placed.push_back({app.world.types().idOf<btn_loc_back>(), kLocBackX, kLocBackY, 0});
    lang.creation = [&app] { lang_screen_created(app); };
  }
  ids.rm_age_input = addScreen(app, "rm_age_input");
  app.world.screens().getMutable(ids.rm_age_input).creation = [&app] {
    age_input_screen_created(app);
  };
}

}  // namespace tt::game
