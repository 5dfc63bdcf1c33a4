/*
 * Passes addresses to the platform, at once for the parent corner or by way of the gate, which
 * holds the address meanwhile.
 */
#include "game/menus/outside_link.h"

#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/menus/parental_gate.h"

#include <utility>

namespace tt::game {

void OutsideLink::behindGate(App& app, Entity& caller, std::string url, int then) {
  // With no new gate the address is dropped, and a gate already open keeps its own.
  if (captcha* gate = open_parental_gate(app, caller, then)) gate->address = std::move(url);
}

void OutsideLink::fromParentCorner(App& app, std::string_view url) {
  if (app.screen() != app.ids.rm_parental) {
    dlog(app, "link refused outside the parent corner");
    return;
  }
  open(app, url);
}

void OutsideLink::open(App& app, std::string_view url) {
  app.platform().openUrl(url);
}

}  // namespace tt::game
