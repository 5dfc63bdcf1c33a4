// Bringing a headless game session to a screen, and waiting until the
// navigation that took it there is over.
#pragma once

#include "app/headless_session.h"
#include "engine/ids.h"
#include "engine/world.h"

#include <stdexcept>
#include <string>

namespace tt::testing {

// `*p`, or a test failure (gtest reports the exception) when the entity or
// object a test looks up is missing, rather than a read through null.
template <class T>
T& existing(T* p, const char* what) {
  if (!p) throw std::logic_error(std::string("missing: ") + what);
  return *p;
}

// Frames a settle may take before it counts as stuck: enough for the
// slowest start-up (splash and service time-outs) followed by a slide.
inline constexpr int kSettleFrameLimit = 600;

// On `screen`, with no change of screen requested and no navigation carrier
// (free_res) or transition (swap_room) alive.
bool settledOn(app::Session& session, ScreenId screen);

// Steps until settledOn(screen); no step when it already is. Past `limit`
// frames: a test failure saying where the session is, and false.
bool stepUntilSettledOn(app::Session& session, ScreenId screen, int limit = kSettleFrameLimit);

// Enters the start screen and steps until settled on rm_menu.
bool bootToMenu(app::Session& session);

// Changes screen directly (no navigation, no transition), steps once, then
// settles there. A refused change is a test failure.
bool moveTo(app::Session& session, ScreenId screen);

// How pointers reach the entities of a test screen.
enum class Delivery {
  kDirectToo,       // the platform's direct handlers of pointer 0 run too, as on the music screens
  kDispatcherOnly,  // through the touch dispatcher alone, as on the menu screens
};

// Registers an empty screen of the tests' own (call before boot) and
// returns it; kNone, with a test failure, when the name is taken.
ScreenId addTestScreen(World& world, Delivery delivery, std::string name = "rm_test");

}  // namespace tt::testing
