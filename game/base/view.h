// Fitting the 1024 x 575 reference layout to the window, and anchoring
// interface entities to the edges of the widened view.
#pragma once

namespace tt::game {

class App;
class Obj;

// Widens or heightens the visible view to the window's shape (within
// 1440 x 800) with the reference area centred in it, and sizes the frame
// canvas to the window's pixels, centred with bars where the shape is
// clamped. Sets the view globals and the world's view. A window without
// area changes nothing. A portrait window is placed as the turned window
// where the system turns it (Platform::windowTurnsToLandscape), else shown
// as it is: the squarest view, with bars above and below.
void setup_view(App& app);

// Whether the window has changed size since the view was last fitted (a
// phone turned, the browser's address bar shown, a window resized); false
// before the first fit and for a window without area.
bool window_changed_since_fit(const App& app);

// Fits the view again when the window has changed size since the last fit:
// setup_view, and every entity moved by what its anchored edge moved
// (Obj::onViewRefit), so the screen looks as if it had started at the new
// size. The start screen has a fit of its own (setup_start_view). Runs
// before each frame's handlers; a size already fitted changes nothing.
void refit_view(App& app);

// Type 0: moves `self` away from the centre of the view by the width (and
// height) the view gained on each side, so it keeps its distance to the
// nearer edge. x = 512 counts as left. Any other type, and a persistent
// screen, leave it where it is.
void align_ui(Obj& self, int type);

// Type 0: moves `self` as align_ui moves an entity laid out at (lead_x,
// lead_y), so entities laid out as one group around that lead move by the
// same amount and the group keeps its shape.
void align_ui_with(Obj& self, int type, float lead_x, float lead_y);

// The x that keeps an entity laid out at `start_x` as far from the right
// edge of the visible view as it was from the layout's right edge.
float right_edge_x(const App& app, float start_x);

// Applies right_edge_x to `self` from its creation x; y is left alone.
// Call from the late frame handler, every frame.
void anchor_right_edge(Obj& self);

}  // namespace tt::game
