// The transport buttons and the animals screen's controller.
#pragma once

namespace tt {
struct ScreenDef;
}

namespace tt::game {

class App;

// The transport column at the right edge of the reference area, in layout
// units: the home button at its head, then record, play and the tune
// switch, one pitch apart. The right-edge rule keeps its x; vertically the
// column moves as one with its head, so on a taller view all four keep
// their spacing at the top of the view.
inline constexpr float kTransportX = 950;
inline constexpr float kTransportTopY = 150;  // the record button
inline constexpr float kTransportPitch = 110;
inline constexpr float kHomeY = kTransportTopY - kTransportPitch + 10;

// Needs the interface types (mtObj) registered first.
void registerTransportTypes(App& app);

// The home button over record, play and the tune switch, stacked at the
// right edge of the reference area.
void placeTransportButtons(App& app, ScreenDef& screen);

}  // namespace tt::game
