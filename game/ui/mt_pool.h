// The touch dispatcher: lives for the whole run. Nothing to dispatch yet.
#pragma once

#include "game/app/app.h"

namespace tt::game {

class mtPool : public Obj {};

}  // namespace tt::game
