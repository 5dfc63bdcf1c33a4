#include "game/music/sequencer.h"

#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/music/kept_melody.h"
#include "game/music/sound_controller.h"
#include "game/music/transport_button.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace tt::game {
namespace {

constexpr size_t kEntryLength = 4;  // three step digits, one key digit
constexpr int kReplayTail = 30;     // bounds a replay whose last entry is cut short
constexpr double kLastStep = 1e6;   // far beyond any recording; keeps garbage in int range

Schedule* scheduleOf(App& app, const soundController& sc) {
  return app.world.scheduleOf(sc.id());
}

// A schedule position or a step read from a sequence, as a whole step.
// Negative or unreadable values read as step 0.
int wholeStep(double s) {
  if (!(s > 0)) return 0;
  return static_cast<int>(std::floor(std::min(s, kLastStep)));
}

bool validKey(double k) {
  return k >= 0 && k < kKeyCount && k == std::floor(k);
}

int columnOf(const App& app) {
  if (app.screen() == app.ids.firstRoom) return kPianoColumn;
  if (app.screen() == app.ids.secondRoom) return kCatsColumn;
  return kAnimalsColumn;
}

// The zero prefix keeps the step three digits wide up to step 999.
std::string entryFor(int step, int key) {
  std::string entry = step / 10 == 0 ? "00" : step / 100 == 0 ? "0" : "";
  entry += std::to_string(step);
  entry += std::to_string(key);
  return entry;
}

}  // namespace

void startRecord(App& app) {
  soundController* sc = findSoundController(app);
  if (!sc) return;
  Globals& g = app.g;
  g.soundRecord = true;
  g.soundSequence.clear();
  g.recordedRoom = app.screen();
  Schedule& s = app.world.attachSchedule(*sc);
  s.clear();
  s.add(kRecordSteps, sc->stop_record);
  sc->runTimer(soundController::kStartTimer);
  dlog(app, "Запись запущена");
}

void recordNote(App& app, int key) {
  const soundController* sc = findSoundController(app);
  const Schedule* s = sc ? scheduleOf(app, *sc) : nullptr;
  const int step = s ? wholeStep(s->position) : 0;
  dlogJoined(app, "recordNote: time = ", step, "; key = ", key);
  app.g.notesList.push_back(entryFor(step, key));
}

// Also without a sequencer the flags return to idle, so the keys never stay
// locked out.
void stopRecord(App& app) {
  Globals& g = app.g;
  g.soundRecord = false;
  if (soundController* sc = findSoundController(app)) sc->runTimer(soundController::kStopTimer);
  // The recording may have ended by itself: the button shows idle again.
  app.world.forEach(app.world.types().find("recordButton"), [](Entity& e) { e.frame = 0; });
  for (const std::string& entry : g.notesList) g.soundSequence += entry;
  g.notesList.clear();
  dlog(app, "Запись остановлена", "Последовательность: " + g.soundSequence);
  // Outlives the run, for the parent corner's keepsake.
  save_kept_melody(app, g.soundSequence, g.recordedRoom);
}

void playReplay(App& app) {
  soundController* sc = findSoundController(app);
  if (!sc) return;
  app.g.soundReplay = true;
  Schedule& s = app.world.attachSchedule(*sc);
  s.clear();
  s.add(kRecordSteps, sc->stop_replay);

  const auto& routines = sc->entry_routines[static_cast<size_t>(columnOf(app))];
  const std::string_view sequence = app.g.soundSequence;
  int step = 0;
  for (size_t at = 0; at < sequence.size(); at += kEntryLength) {
    const std::string_view entry = sequence.substr(at, kEntryLength);
    step = wholeStep(f_real(entry.substr(0, 3)));
    const double key = f_real(entry.substr(std::min<size_t>(3, entry.size()), 1));
    if (validKey(key)) s.add(step, routines[static_cast<size_t>(key)]);
    if (at + kEntryLength == sequence.size()) {
      // Stops right after the last note's routine, which shares its step.
      dlog(app, "ordinary setting stop replay");
      s.add(step, sc->stop_replay);
    }
  }
  dlog(app, "set_stop play on step = " + std::to_string(step));
  s.add(step + kReplayTail, sc->stop_replay);
  sc->runTimer(soundController::kStartTimer);
}

void stopReplay(App& app) {
  dlog(app, "entered     qstop replay");
  Globals& g = app.g;
  g.soundReplay = false;
  soundController* sc = findSoundController(app);
  if (sc) sc->runTimer(soundController::kStopTimer);
  if (g.pausedReplay) {
    // A paused play button already shows idle.
    if (Schedule* s = sc ? scheduleOf(app, *sc) : nullptr) s->speed = 1;
    g.pausedReplay = false;
  } else {
    app.world.forEach(app.world.types().find("playButton"),
                      [](Entity& e) { e.runTimer(transportButton::kShrinkTimer); });
  }
  dlog(app, "stopReplay finished");
}

void pauseReplay(App& app) {
  soundController* sc = findSoundController(app);
  if (!sc) return;
  // Still running: the position holds until speed returns.
  if (Schedule* s = scheduleOf(app, *sc)) s->speed = 0;
  app.g.pausedReplay = true;
  dlog(app, "Реплей приостановлен");
}

void continueReplay(App& app) {
  soundController* sc = findSoundController(app);
  if (!sc) return;
  if (Schedule* s = scheduleOf(app, *sc)) s->speed = 1;
  app.g.pausedReplay = false;
  dlog(app, "Реплей возобновлен");
}

bool isReplayExists(const App& app) {
  return !app.g.soundSequence.empty();
}
bool isRecording(const App& app) {
  return app.g.soundRecord;
}
bool isReplay(const App& app) {
  return app.g.soundReplay;
}
bool isReplayFromThisRoom(const App& app) {
  return app.screen() == app.g.recordedRoom;
}

}  // namespace tt::game
