/*
 * Turns a finished recording into a small stored map of note text and screen name, reads it back,
 * and builds from it the argument for making an audio file. Saving and loading put the data
 * through the same two tests, wellFormed and isMusicScreen, so what load_kept_melody returns has
 * whole entries with keys 0 to 7 and one of the three music screens. melody_keep_args relies on
 * this and does not check again.
 */
#include "game/music/kept_melody.h"

#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/music/sequencer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <ctime>

namespace tt::game {

namespace {

constexpr size_t kEntryLength = 4;
// A recording of 30 s with five fingers never comes near this; a longer
// text is not one the game wrote.
constexpr size_t kMaxEntries = 4000;

// kNone is refused before the comparisons, so that it cannot match a screen id that is itself
// unset.
bool isMusicScreen(const App& app, ScreenId room) {
  return room != kNone &&
         (room == app.ids.firstRoom || room == app.ids.secondRoom || room == app.ids.thirdRoom);
}

// Entries of three step digits (0..900) and one key digit (0..7), as
// stopRecord joins them. Steps may go back where a restarted recording kept
// the entries of the first.
bool wellFormed(std::string_view sequence) {
  if (sequence.empty() || sequence.size() % kEntryLength != 0 ||
      sequence.size() > kMaxEntries * kEntryLength)
    return false;
  for (size_t at = 0; at < sequence.size(); at += kEntryLength) {
    int step = 0;
    for (size_t i = 0; i < 3; ++i) {
      const char c = sequence[at + i];
      if (c < '0' || c > '9') return false;
      step = step * 10 + (c - '0');
    }
    const char key = sequence[at + 3];
    // Three digits can reach 999, so the step is checked against the recording's length too:
    // "9007" passes with step 900, "9010" does not.
    if (step > kRecordSteps || key < '0' || key > '7') return false;
  }
  return true;
}

template <class Row, size_t N>
nlohmann::json soundsOf(const App& app, const std::array<Row, N>& rows) {
  nlohmann::json paths = nlohmann::json::array();
  const SoundBank& bank = app.world.sounds();
  for (const Row& row : rows) {
    const SoundId id = bank.find(row.sound);
    // A sound the bank lacks still takes its place, as an empty path, so position k in the array
    // stays key k.
    paths.push_back(bank.valid(id) ? bank.get(id).path : std::string());
  }
  return paths;
}

std::string dateOf(DateTime now) {
  const std::time_t t = static_cast<std::time_t>(now.seconds);
  std::tm civil{};
  gmtime_r(&t, &civil);
  std::array<char, 48> text{};  // room for any int the fields could hold
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", civil.tm_year + 1900, civil.tm_mon + 1,
                civil.tm_mday);
  return text.data();
}

}  // namespace

void save_kept_melody(App& app, std::string_view sequence, ScreenId room) {
  if (!wellFormed(sequence) || !isMusicScreen(app, room)) return;
  // The screen is stored by name; load_kept_melody looks the name up again to get its id in the
  // current run.
  const ValueMap map = {{"sequence", std::string(sequence)},
                        {"room", std::string(app.world.screens().name(room))}};
  if (!app.storage.save(kMelodyFile, map)) dlog(app, "melody: the recording could not be saved");
}

std::optional<KeptMelody> load_kept_melody(App& app) {
  MapStorage::Loaded loaded = app.storage.loadChecked(kMelodyFile);
  if (!loaded.map) {
    // Having no file is normal before the first recording, so only other failures are logged.
    if (loaded.status != ReadStatus::kMissing)
      dlog(app, "melody: " + std::string(kMelodyFile) + " not loaded (" + loaded.reason + ")");
    return std::nullopt;
  }
  KeptMelody melody{getText(*loaded.map, "sequence"),
                    app.world.screens().find(getText(*loaded.map, "room"))};
  if (wellFormed(melody.sequence) && isMusicScreen(app, melody.room)) return melody;
  // Signed by this app yet not a recording: damaged all the same.
  app.platform().files().keepAside(kMelodyFile);
  dlog(app, "melody: " + std::string(kMelodyFile) + " holds no recording; kept aside");
  return std::nullopt;
}

// Any screen but the first two gives "animals", so a caller must pass a music screen.
std::string_view instrument_of(const App& app, ScreenId room) {
  if (room == app.ids.firstRoom) return "piano";
  if (room == app.ids.secondRoom) return "cats";
  return "animals";
}

nlohmann::json melody_keep_args(const App& app, const KeptMelody& melody) {
  nlohmann::json notes = nlohmann::json::array();
  const std::string_view s = melody.sequence;
  // Entry "0153" becomes [15, 3]: three digits of step, then the key. std::stoi throws on text
  // without digits, so the sequence must have passed wellFormed.
  for (size_t at = 0; at + kEntryLength <= s.size(); at += kEntryLength)
    notes.push_back({std::stoi(std::string(s.substr(at, 3))), s[at + 3] - '0'});
  const std::string_view instrument = instrument_of(app, melody.room);
  nlohmann::json sounds = melody.room == app.ids.firstRoom    ? soundsOf(app, kPianoKeys)
                          : melody.room == app.ids.secondRoom ? soundsOf(app, kCatKeys)
                                                              : soundsOf(app, kAnimalKeys);
  return nlohmann::json::array(
      {{{"name", "Tinytunes " + dateOf(app.platform().now()) + " " + std::string(instrument)},
        {"sounds", std::move(sounds)},
        {"notes", std::move(notes)}}});
}

}  // namespace tt::game
