/*
 * Passes the hit test on to `hit`, with `mt_prec` choosing its precision.
 */
#include "game/ui/mt_obj.h"

namespace tt::game {

bool mtObj::mtHit(float px, float py) const {
  return hit(px, py, mt_prec);
}

}  // namespace tt::game
