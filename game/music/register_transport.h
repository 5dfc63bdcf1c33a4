// The transport buttons and the animals screen's controller.
#pragma once

namespace tt {
struct ScreenDef;
}

namespace tt::game {

class App;

// Needs the interface types (mtObj) registered first.
void registerTransportTypes(App& app);

// The home button over record, play and the tune switch, stacked at the
// right edge of the reference area.
void placeTransportButtons(App& app, ScreenDef& screen);

}  // namespace tt::game
