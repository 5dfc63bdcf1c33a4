/*
 * Fits the landscape layout to the window and keeps interface objects near the edges of the
 * visible area. setup_view derives the visible layout area and its pixel size from the window's
 * shape, stores them in the globals and copies them to the world's ViewPort. The align and anchor
 * functions read those globals, so they need a fit first. After a window change, refit_view fits
 * again and passes the shift of the view's corner to the live objects.
 */
#include "game/base/view.h"

#include "game/base/app.h"

#include <algorithm>
#include <utility>

namespace tt::game {

void setup_view(App& app) {
  Globals& g = app.g;
  g.ref_width = 1024;
  g.ref_height = 575;
  g.max_width = 1440;
  g.max_height = 800;

  int win_w = 0, win_h = 0;
  app.platform().windowSize(win_w, win_h);
  if (win_w < 1 || win_h < 1) return;
  // Recorded before the swap below, because window_changed_since_fit compares unswapped sizes; a
  // swapped record would report a change at every check of a portrait window.
  app.view_fit = {win_w, win_h};
  // The layout is always landscape. Where the system turns the window, a
  // portrait report comes before the turn: placed as the turned window.
  // A window that keeps its shape (a desktop's, a browser page) gets the
  // whole reference area, with bars above and below.
  if (win_w < win_h && app.platform().windowTurnsToLandscape()) std::swap(win_w, win_h);

  const double dw = win_w, dh = win_h;
  const double reference = g.ref_width / g.ref_height;
  const double widest = g.max_width / g.ref_height;
  const double tallest = g.ref_width / g.max_height;
  // The limits are 1024/800 = 1.28 and 1440/575, about 2.5; beyond them the port is smaller than
  // the window and is centred in it.
  const double r = std::clamp(dw / dh, tallest, widest);
  if (r > reference) {
    // Wider than the reference: a 2000x1000 window has r = 2, so the area is 1150x575 and view_x
    // is -63.
    g.game_width = r * g.ref_height;
    g.game_height = g.ref_height;
    g.display_w = dh * r;
    g.display_h = dh;
    g.view_x = (g.ref_width - g.game_width) / 2;
    g.view_y = 0;
  } else {
    // Narrower or equal: a 1000x1000 window is clamped to 1.28, so the area is 1024x800, view_y is
    // -112.5 and the port is 1000x781.25.
    g.game_width = g.ref_width;
    g.game_height = g.ref_width / r;
    g.display_w = dw;
    g.display_h = dw / r;
    g.view_x = 0;
    g.view_y = (g.ref_height - g.game_height) / 2;
  }

  ViewPort& v = app.world.view;
  v.x = static_cast<float>(g.view_x);
  v.y = static_cast<float>(g.view_y);
  v.w = static_cast<float>(g.game_width);
  v.h = static_cast<float>(g.game_height);
  v.port_w = static_cast<float>(g.display_w);
  v.port_h = static_cast<float>(g.display_h);
  v.port_x = static_cast<float>((dw - g.display_w) / 2);
  v.port_y = static_cast<float>((dh - g.display_h) / 2);
}

void align_ui(Obj& self, int type) {
  align_ui_with(self, type, self.x, self.y);
}

// The lead point picks the side, so objects given the same lead shift the same way. Each call adds
// to x and y, so a repeated call shifts again.
void align_ui_with(Obj& self, int type, float lead_x, float lead_y) {
  if (type != 0) return;
  const ScreenDef* screen = self.world().screenDef();
  if (screen && screen->persistent) return;
  const Globals& g = self.g();
  const double cx = g.game_width / 2 + g.view_x;
  const double cy = g.game_height / 2 + g.view_y;
  const auto vx = static_cast<float>(g.view_x);
  const auto vy = static_cast<float>(g.view_y);
  // view_x is zero or negative, so both halves move outwards: with -63, x 100 becomes 37 and x 900
  // becomes 963.
  self.aligned_x = lead_x > cx ? -1 : 1;
  self.aligned_y = lead_y > cy ? -1 : 1;
  self.x += static_cast<float>(self.aligned_x) * vx;
  self.y += static_cast<float>(self.aligned_y) * vy;
}

bool window_changed_since_fit(const App& app) {
  if (app.view_fit.window_w == 0) return false;  // no fit yet: the first screen makes it
  int win_w = 0, win_h = 0;
  app.platform().windowSize(win_w, win_h);
  // A window without a size counts as unchanged, which keeps the last fit.
  if (win_w < 1 || win_h < 1) return false;
  return win_w != app.view_fit.window_w || win_h != app.view_fit.window_h;
}

void refit_view(App& app) {
  if (!window_changed_since_fit(app)) return;
  // Read before setup_view overwrites them.
  const double old_x = app.g.view_x, old_y = app.g.view_y;
  setup_view(app);
  const double dx = app.g.view_x - old_x, dy = app.g.view_y - old_y;
  if (dx == 0 && dy == 0) return;
  app.world.forEachLive([dx, dy](Entity& e) {
    if (auto* obj = dynamic_cast<Obj*>(&e)) obj->onViewRefit(dx, dy);
  });
}

float right_edge_x(const App& app, float start_x) {
  const Globals& g = app.g;
  const ScreenDef* screen = app.world.screenDef();
  const double layout_w = screen ? screen->width : g.ref_width;
  // Keeps the designed distance to the right edge: on a 1024 wide screen, start_x 924 lies 100
  // from it, so with view_x -63 and game_width 1150 the result is 987.
  return static_cast<float>(g.view_x + g.game_width - (layout_w - start_x));
}

void anchor_right_edge(Obj& self) {
  // Starts from xstart, not x, so repeated calls do not add up.
  self.x = right_edge_x(self.app(), self.xstart);
}

}  // namespace tt::game
