// The melody service: renders a recorded melody offline through our mixer
// (melody_render.h) a slice per frame, in tick(), and keeps the file on a
// shelf (melody_shelf.h).
//
// Call `keep` [{"name": STEM, "sounds": [PATH x 8], "notes": [[STEP, KEY],
// ...]}]: STEM names the file, PATH is the included sound of each key,
// STEP counts frames of 1/30 s. Answers "start", "busy" while a render
// runs, or "none" when there is nothing to play (no note, a malformed
// argument). Then notifications:
//   {"service":"melody","event":"progress","done":D}   D in 0..1, each 2 %
//   {"service":"melody","event":"kept","where":TEXT}
//   {"service":"melody","event":"failed","reason":"none"|"no_room"|"no_folder"}
#pragma once

#include "platform/audio/melody_render.h"
#include "platform/audio/sound_library.h"
#include "platform/services/melody_shelf.h"
#include "platform/services/service.h"

#include <memory>
#include <string>

namespace tt::services {

class MelodyKeeper final : public Service {
 public:
  static constexpr int kStepsPerSecond = 30;

  MelodyKeeper(std::unique_ptr<MelodyShelf> shelf, audio::ByteReader read_asset);

  std::string_view name() const override { return "melody"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;
  void tick(Outbox& out) override;

  bool busy() const { return render_ != nullptr; }

 private:
  std::unique_ptr<MelodyShelf> shelf_;
  audio::ByteReader read_asset_;
  std::unique_ptr<audio::MelodyRender> render_;
  std::string stem_;
  int shown_ = -1;  // the progress last reported, in kProgressSteps
  static constexpr int kProgressSteps = 50;
};

// The score of a keep call's argument; nullopt when it is malformed or
// holds no note.
std::optional<audio::MelodyScore> melodyScore(const Json& args);

}  // namespace tt::services
