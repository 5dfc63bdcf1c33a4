// The age gate's controller: lives for the whole run, created first so that
// it hears the ads service's consent and age notifications.
#pragma once

#include "game/app/app.h"

namespace tt::game {

class age_input_controller : public Obj {};

}  // namespace tt::game
