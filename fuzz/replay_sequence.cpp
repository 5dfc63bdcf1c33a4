// The sequence text a replay reads (soundSequence, four-digit entries of a
// step and a key) on the piano screen: the replay is started, run for a few
// frames and stopped.
#include "app/headless_session.h"
#include "fuzz/fuzz_support.h"
#include "game/base/app.h"
#include "game/music/sequencer.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace tt;

constexpr int kBootFrameLimit = 900;
constexpr int kFramesPerInput = 4;

std::unique_ptr<app::Session> pianoSession() {
  platform::RunConfig c;
  c.data_dir = fuzz::scratchDir() / "data";
  auto session = std::make_unique<app::Session>(c);
  session->boot();
  game::App& app = session->app();
  for (int i = 0; i < kBootFrameLimit && app.screen() != app.ids.rm_menu; ++i) session->step();
  if (!session->world().gotoScreen(app.ids.firstRoom)) std::abort();
  for (int i = 0; i < kBootFrameLimit && app.screen() != app.ids.firstRoom; ++i) session->step();
  if (app.screen() != app.ids.firstRoom) std::abort();  // the harness itself is broken
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<app::Session> session;
  static int runs = 0;
  if (!session || ++runs % fuzz::kRunsPerGame == 0) session = pianoSession();
  game::App& app = session->app();
  app.g.soundSequence.assign(reinterpret_cast<const char*>(data), size);
  app.g.recordedRoom = app.ids.firstRoom;
  game::playReplay(app);
  session->steps(kFramesPerInput);
  game::stopReplay(app);
  session->step();
  return 0;
}
