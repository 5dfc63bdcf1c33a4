#include "game/music/register_transport.h"

#include "game/base/app.h"
#include "game/music/btn_home.h"
#include "game/music/note_button.h"
#include "game/music/play_button.h"
#include "game/music/record_button.h"
#include "game/music/third_room_controller.h"
#include "game/ui/mt_obj.h"

namespace tt::game {

void registerTransportTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<transportButton, mtObj>("transportButton");
  types.add<recordButton, transportButton>("recordButton");
  types.add<playButton, transportButton>("playButton");
  types.add<noteButton, transportButton>("noteButton");
  types.add<thirdRoomController, void>("thirdRoomController");
}

void placeTransportButtons(App& app, ScreenDef& screen) {
  constexpr int kDepth = 0;  // in front of the background (bg, depth 1)
  const TypeRegistry& types = app.world.types();
  constexpr float kX = kTransportX, kTopY = kTransportTopY;
  screen.placed.push_back({types.idOf<recordButton>(), kX, kTopY, kDepth});
  screen.placed.push_back({types.idOf<playButton>(), kX, kTopY + kTransportPitch, kDepth});
  screen.placed.push_back({types.idOf<noteButton>(), kX, kTopY + 2 * kTransportPitch, kDepth});
  // At the column's head, clear of the banner at the top-left. At
  // depth 0 it is nearer than the background (depth 1), so the back key
  // reaches it.
  screen.placed.push_back({types.idOf<btnHome>(), kX, kHomeY, kDepth});
}

}  // namespace tt::game
