#include "game/music/replay_routines.h"

#include "game/app/app.h"

#include <array>

namespace tt::game {
namespace {

struct Entry {
  std::string_view routine;
  std::string_view target;  // entity type whose timer-0 handler the routine runs
};

constexpr std::array<std::array<Entry, kKeyCount>, kColumnCount> kEntries = {{
    {{
        {"playFirstRoomDo", "firstRoomDoButton"},
        {"playFirstRoomRe", "firstRoomReButton"},
        {"playFirstRoomMi", "firstRoomMiButton"},
        {"playFirstRoomFa", "firstRoomFaButton"},
        {"playFirstRoomSol", "firstRoomSolButton"},
        {"playFirstRoomLa", "firstRoomLaButton"},
        {"playFirstRoomSi", "firstRoomSiButton"},
        {"playFirstRoomSecondDo", "firstRoomDo2Button"},
    }},
    {{
        {"playSecondRoomFirst", "secondRoomBoardFirst"},
        {"playSecondRoomSecond", "secondRoomBoardSecond"},
        {"playSecondRoomThird", "secondRoomBoardThird"},
        {"playSecondRoomFourth", "secondRoomBoardFourth"},
        {"playSecondRoomFifth", "secondRoomBoardFifth"},
        {"playSecondRoomSixth", "secondRoomBoardSixth"},
        {"playSecondRoomSeventh", "secondRoomBoardSeventh"},
        {"playSecondRoomEighth", "secondRoomBoardEighth"},
    }},
    // By position: key k runs the (k+1)-th button; the animal words are labels.
    {{
        {"playThirdRoomCat", "thirdRoomButtonFirst"},
        {"playThirdRoomDog", "thirdRoomButtonSecond"},
        {"playThirdRoomHorse", "thirdRoomButtonThird"},
        {"playThirdRoomCow", "thirdRoomButtonFourth"},
        {"playThirdRoomDuck", "thirdRoomButtonFifth"},
        {"playThirdRoomGoat", "thirdRoomButtonSixth"},
        {"playThirdRoomParrot", "thirdRoomButtonSeventh"},
        {"playThirdRoomWolf", "thirdRoomButtonEighth"},
    }},
}};

// The key types belong to the music screens, which may register after the
// routines: the type is looked up until found, then kept.
class EntryRoutine {
 public:
  EntryRoutine(App& app, std::string_view target) : app_(&app), target_(target) {}

  void operator()() {
    World& world = app_->world;
    if (type_ == kNone) type_ = world.types().find(target_);
    world.forEach(type_, [](Entity& e) { e.runTimer(0); });
  }

 private:
  App* app_;
  std::string_view target_;
  TypeId type_ = kNone;
};

}  // namespace

std::string_view replayRoutineName(int column, int key) {
  if (column < 0 || column >= kColumnCount || key < 0 || key >= kKeyCount) return {};
  return kEntries[static_cast<size_t>(column)][static_cast<size_t>(key)].routine;
}

void addReplayRoutines(App& app) {
  for (const auto& column : kEntries)
    for (const Entry& e : column) app.world.routines().add(e.routine, EntryRoutine(app, e.target));
}

}  // namespace tt::game
