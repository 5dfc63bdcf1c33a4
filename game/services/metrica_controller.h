// The session metrics: lives for the whole run.
#pragma once

#include "game/app/app.h"

namespace tt::game {

class metrica_controller : public Obj {};

}  // namespace tt::game
