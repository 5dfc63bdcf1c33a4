/*
 * Tests the two switches first, then the ads controller, and creates the win_end only once all
 * agree, so a refusal by any of them leaves the screen unchanged.
 */
#include "game/music/inter_check.h"

#include "game/base/app.h"
#include "game/music/win_end.h"
#include "game/services/mediation.h"

namespace tt::game {

bool inter_check_and_show(App& app) {
  const Globals& g = app.g;
  if (!g.show_inter_in_music || g.ad == 0) return false;
  World& w = app.world;
  const auto* ads = static_cast<const mediation*>(w.first(w.types().idOf<mediation>()));
  if (!ads || !ads->time_inter || !ads->int_load) return false;
  win_end* end = start_win_end(app);
  if (!end) return false;
  end->inter_only = true;
  return true;
}

}  // namespace tt::game
