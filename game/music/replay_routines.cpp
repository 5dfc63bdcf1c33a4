#include "game/music/replay_routines.h"

#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/multi_touch.h"
#include "game/music/piano_note.h"

#include <array>

namespace tt::game {
namespace {

static_assert(kPianoKeys.size() == kKeyCount && kCatKeys.size() == kKeyCount &&
              kAnimalKeys.size() == kKeyCount);

struct Entry {
  std::string_view routine;
  std::string_view target;  // entity type whose trigger handler the routine runs
};

// Key k of a column runs the k-th key type of its instrument's table.
Entry entryOf(int column, int key) {
  const auto k = static_cast<size_t>(key);
  switch (column) {
    case kPianoColumn:
      return {kPianoKeys[k].routine, kPianoKeys[k].button};
    case kCatsColumn:
      return {kCatKeys[k].routine, kCatKeys[k].board};
    default:
      return {kAnimalKeys[k].routine, kAnimalKeys[k].button};
  }
}

// The key types belong to the music screens, which may register after the
// routines: the type is looked up until found, then kept.
class EntryRoutine {
 public:
  EntryRoutine(App& app, std::string_view target) : app_(&app), target_(target) {}

  void operator()() {
    World& world = app_->world;
    if (type_ == kNone) type_ = world.types().find(target_);
    world.forEach(type_, [](Entity& e) { e.runTimer(kTriggerTimer); });
  }

 private:
  App* app_;
  std::string_view target_;
  TypeId type_ = kNone;
};

}  // namespace

std::string_view replayRoutineName(int column, int key) {
  if (column < 0 || column >= kColumnCount || key < 0 || key >= kKeyCount) return {};
  return entryOf(column, key).routine;
}

void addReplayRoutines(App& app) {
  for (int column = 0; column < kColumnCount; ++column) {
    for (int key = 0; key < kKeyCount; ++key) {
      const Entry e = entryOf(column, key);
      app.world.routines().add(e.routine, EntryRoutine(app, e.target));
    }
  }
}

}  // namespace tt::game
