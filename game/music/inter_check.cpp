#include "game/music/inter_check.h"

#include "game/app/app.h"
#include "game/services/mediation.h"

namespace tt::game {

namespace {

// Read only once the ads controller has the fields; until then no
// interstitial is ever ready.
template <class Ads>
bool interstitialReady(const Ads& ads) {
  if constexpr (requires {
                  bool(ads.time_inter);
                  bool(ads.int_load);
                }) {
    return ads.time_inter && ads.int_load;
  } else {
    return false;
  }
}

}  // namespace

bool inter_check_and_show(App& app) {
  const Globals& g = app.g;
  if (!g.show_inter_in_music || g.ad == 0) return false;
  World& w = app.world;
  const auto* ads = dynamic_cast<const mediation*>(w.first(w.types().find("mediation")));
  if (!ads || !interstitialReady(*ads)) return false;
  // Showing it takes the end-of-play entity in its interstitial-only mode
  // (created with create_entity at the screen's centre, inter_only set);
  // without that entity nothing may cover the screen.
  return false;
}

}  // namespace tt::game
