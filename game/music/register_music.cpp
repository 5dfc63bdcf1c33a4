#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/btn_home.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/music/register_transport.h"
#include "game/music/replay_routines.h"
#include "game/music/sequencer.h"
#include "game/music/sound_controller.h"
#include "game/music/win_end.h"
#include "game/register.h"
#include "game/ui/btn.h"

namespace tt::game {

// The routines are named so that schedule moments can refer to them; the
// sequencer resolves the names once, when it is created.
void registerMusicTypes(App& app) {
  app.world.types().add<soundController>("soundController", {.persistent = true});
  RoutineRegistry& routines = app.world.routines();
  routines.add("stopRecord", [&app] { stopRecord(app); });
  routines.add("stopReplay", [&app] { stopReplay(app); });
  addReplayRoutines(app);
  registerPianoTypes(app);
  registerCatsTypes(app);
  registerAnimalsTypes(app);
  registerTransportTypes(app);
  app.world.types().add<btnHome, btn>("btnHome");
  app.world.types().add<win_end, void>("win_end");
}

}  // namespace tt::game
