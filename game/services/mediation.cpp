#include "game/services/mediation.h"

namespace tt::game {

void mediation::onCreate() {
  g().room_next_ = kNone;
  g().room_pre = kNone;
}

}  // namespace tt::game
