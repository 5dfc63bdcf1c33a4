// The melody keepsake: a recording rendered offline through our mixer to an
// OGG Vorbis file holds each note at its step and pitch, at the game's
// loudness; the file lands on its shelf without replacing one; and, in a
// whole session, a recording made on the piano survives a restart and is
// kept from the parent corner.
#include "app/headless_session.h"
#include "game/menus/keep_melody.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/kept_melody.h"
#include "game/music/piano_note.h"
#include "game/music/sequencer.h"
#include "game/ui/dlg.h"
#include "game/ui/text_table.h"
#include "platform/assets/asset_folder.h"
#include "platform/audio/loudness.h"
#include "platform/audio/melody_render.h"
#include "platform/audio/sound_data.h"
#include "platform/common/disk_files.h"
#include "platform/services/melody_keeper.h"
#include "tests/support/boot.h"
#include "tests/support/fingers.h"
#include "tests/support/grown_ups.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::audio {
namespace {

constexpr int kRate = MelodyRender::kRate;
// Samples in one recorded step: a note at step n is expected to start at sample n * kStepFrames.
constexpr int64_t kStepFrames = kRate / services::MelodyKeeper::kStepsPerSecond;

// Returns nothing if the bytes do not decode or have another rate, since sample offsets could not
// then be compared with kStepFrames. Callers check for an empty result.
std::vector<float> decodeMono(const std::string& bytes) {
  auto decoder = VorbisDecoder::open(std::make_shared<const std::string>(bytes));
  if (!decoder || decoder->rate() != kRate) return {};
  const Pcm pcm = decodeAll(*decoder, kRate);
  std::vector<float> mono(static_cast<size_t>(pcm.frames()));
  // The decoded samples are interleaved pairs, so index 2 * i takes the first channel of frame i.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = pcm.samples[2 * i];
  return mono;
}

// Normalised cross-correlation of `probe` against `signal` at offsets
// [from, to): the offset where it is highest.
int64_t bestMatch(std::span<const float> signal, std::span<const float> probe, int64_t from,
                  int64_t to) {
  double probe_energy = 0;
  for (float v : probe) probe_energy += double{v} * v;
  // If no offset fits, the start of the range is returned as it was given.
  int64_t best = from;
  // A normalised correlation lies between -1 and 1, so -2 lets the first offset tried win, even
  // one over silence, which scores -1.
  double best_score = -2;
  // The range is cut at both ends so that the probe lies wholly inside the signal. A note at step
  // 0 asks for a range that begins below zero.
  for (int64_t at = std::max<int64_t>(from, 0);
       at < to && at + static_cast<int64_t>(probe.size()) <= static_cast<int64_t>(signal.size());
       ++at) {
    double dot = 0, energy = 0;
    for (size_t i = 0; i < probe.size(); ++i) {
      const double s = signal[static_cast<size_t>(at) + i];
      dot += s * probe[i];
      energy += s * s;
    }
    // Dividing by both energies takes loudness out of the score: a note still matches its source
    // sound after the render has changed its level.
    const double score = energy > 0 ? dot / std::sqrt(energy * probe_energy) : -1;
    // Strictly greater, so the earliest of equal scores is kept.
    if (score > best_score) {
      best_score = score;
      best = at;
    }
  }
  return best;
}

// The fundamental of `w` in Hz from its normalised square difference
// function: the first peak above 0.8 of the highest, refined by a parabola.
std::optional<double> pitchOf(std::span<const float> w) {
  // The shortest and longest periods looked for, in samples, for 1500 Hz down to 70 Hz. At a rate
  // of 48000 these would be 32 and 685.
  const size_t min_lag = kRate / 1500, max_lag = kRate / 70;
  // At the longest lag, at least one whole period must still overlap its shifted copy.
  if (w.size() < 2 * max_lag) return std::nullopt;
  // Two entries beyond max_lag's own index count: the last one gives max_lag a right-hand
  // neighbour for the peak test. Lags below min_lag stay 0.
  std::vector<double> nsdf(max_lag + 2, 0);
  for (size_t lag = min_lag; lag < nsdf.size(); ++lag) {
    double acf = 0, m = 0;
    for (size_t i = 0; i + lag < w.size(); ++i) {
      acf += double{w[i]} * w[i + lag];
      m += double{w[i]} * w[i] + double{w[i + lag]} * w[i + lag];
    }
    // The value is 1 when the window repeats exactly after this lag and near 0 when the two
    // stretches are unrelated. Silence gives 0 rather than a division by zero.
    nsdf[lag] = m > 0 ? 2 * acf / m : 0;
  }
  const double top = *std::max_element(nsdf.begin(), nsdf.end());
  // No lag repeats well enough: the sound is taken to have no pitch.
  if (top < 0.5) return std::nullopt;
  for (size_t lag = min_lag + 1; lag + 1 < nsdf.size(); ++lag) {
    // The first high peak is taken, not the highest, because multiples of the period match almost
    // as well. A tone with a period of 100 samples also peaks at 200 and 300, and choosing 200
    // would report it an octave too low.
    if (nsdf[lag] < 0.8 * top || nsdf[lag] < nsdf[lag - 1] || nsdf[lag] < nsdf[lag + 1]) continue;
    const double a = nsdf[lag - 1], b = nsdf[lag], c = nsdf[lag + 1];
    // The top of the parabola through the three points, as an offset from lag. With a = 0.8, b = 1
    // and c = 0.9 it is -0.1 / -0.6, about 0.17 of a sample towards the higher neighbour.
    const double shift = (a - c) / (2 * (a - 2 * b + c));
    // Three equal points make the shift 0/0, so a shift that is not finite counts as none.
    return kRate / (static_cast<double>(lag) + (std::isfinite(shift) ? shift : 0));
  }
  return std::nullopt;
}

// One instrument as the keep request describes it. A note's key is an index into sounds.
struct Instrument {
  const char* name;
  std::vector<std::string> sounds;  // included files, by key
};

template <class Row, size_t N>
Instrument instrument(const char* name, const std::array<Row, N>& rows) {
  Instrument i{name, {}};
  // The table's order is kept, so key n in a note means row n of the game's own key table.
  for (const Row& r : rows) i.sounds.push_back("sound/" + std::string(r.sound) + ".ogg");
  return i;
}

class MelodyRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also skips the test's body, so the tests below can rely on dir_ being set.
    dir_ = platform::defaultAssetsDir();
    if (dir_.empty()) GTEST_SKIP() << "no built included files";
  }
  ByteReader reader() const {
    // The lambda owns its folder object, so the reader stays usable after this call returns.
    return [folder = platform::AssetFolder(dir_)](std::string_view path) {
      return folder.readAsset(path);
    };
  }
  // Runs the whole path from request to file bytes. A refused score, a failed render and one that
  // does not finish all return an empty string, which decodeMono turns into an empty sound that
  // the tests assert against.
  std::string render(const nlohmann::json& args) {
    std::optional<MelodyScore> score = services::melodyScore(args);
    if (!score) return {};
    MelodyRender r(std::move(*score), reader());
    // step() returns true once there is no more to do. The limit makes a render that never
    // finishes fail the test instead of hanging it.
    for (int i = 0; i < 10000 && !r.step(); ++i) {
    }
    return r.done() && !r.failed() ? r.ogg() : std::string();
  }
  std::filesystem::path dir_;
};

// Five notes far apart, so each is heard on its own: its attack found by
// matching the key's own sound within 10 ms of its step, and its pitch
// 0.26-0.44 s in (where a cat holds its note) within 5 cents of the same
// stretch of that sound.
TEST_F(MelodyRenderTest, EachInstrumentsNotesSoundAtTheirStepsAndPitches) {
  const Instrument instruments[] = {
      instrument("piano", game::kPianoKeys),
      instrument("cats", game::kCatKeys),
      instrument("animals", game::kAnimalKeys),
  };
  const struct { int step, key; } notes[] = {{3, 0}, {200, 2}, {400, 4}, {600, 5}, {800, 7}};
  const platform::AssetFolder folder(dir_);
  for (const Instrument& inst : instruments) {
    SCOPED_TRACE(inst.name);
    nlohmann::json list = nlohmann::json::array();
    // Two numbers in braces become a JSON array, so the list reads [[3, 0], [200, 2], ...], step
    // before key.
    for (const auto& n : notes) list.push_back({n.step, n.key});
    const std::string ogg = render(
        nlohmann::json::array({{{"name", inst.name}, {"sounds", inst.sounds}, {"notes", list}}}));
    const std::vector<float> heard = decodeMono(ogg);
    ASSERT_FALSE(heard.empty());
    int pitched = 0;
    for (const auto& n : notes) {
      SCOPED_TRACE(n.step);
      const std::vector<float> source =
          decodeMono(folder.readAsset(inst.sounds[static_cast<size_t>(n.key)]).value_or(""));
      // Long enough to hold the 50 ms attack taken from it below.
      ASSERT_GT(source.size(), static_cast<size_t>(kRate / 10));
      const int64_t at = n.step * kStepFrames;
      const std::span<const float> attack(source.data(), kRate / 20);
      // The search reaches 50 ms to each side while only 10 ms is accepted, so a misplaced note
      // can be reported with its real distance.
      const int64_t found = bestMatch(heard, attack, at - kRate / 20, at + kRate / 20);
      EXPECT_LE(std::abs(found - at), kRate / 100) << "onset off by " << found - at << " samples";

      const auto window = [&](std::span<const float> s, int64_t from) {
        return s.subspan(static_cast<size_t>(from + kRate * 26 / 100), kRate * 18 / 100);
      };
      const std::optional<double> want = pitchOf(window(source, 0));
      if (!want) continue;  // a bark or a splash has no pitch to keep
      // Measured from the onset that was found, not the one expected, so a small accepted onset
      // error does not shift the stretch being compared.
      const std::optional<double> got = pitchOf(window(heard, found));
      ASSERT_TRUE(got.has_value());
      // 1200 * log2 of the ratio is the distance in cents, 1200 to the octave. Five cents above
      // 440 Hz is about 441.3 Hz.
      EXPECT_NEAR(1200 * std::log2(*got / *want), 0, 5) << *got << " Hz, want " << *want;
      ++pitched;
    }
    // Notes without a pitch are passed over above, so this makes sure the pitch check ran at least
    // once for the instrument.
    EXPECT_GT(pitched, 0) << "no note with a pitch to compare";
  }
}

// Levelled as the game's sounds are: -18 LUFS unless the true peak would
// pass -1 dBTP; and the end fades to silence.
TEST_F(MelodyRenderTest, TheFileIsLevelledAndFadesOut) {
  nlohmann::json list = nlohmann::json::array();
  // Fifty notes, one every 6 steps, going round keys 0 to 7: close enough together to give a
  // steady loudness to measure.
  for (int step = 0; step < 300; step += 6) list.push_back({step, (step / 6) % 8});
  const Instrument piano = instrument("piano", game::kPianoKeys);
  const std::vector<float> heard = decodeMono(render(
      nlohmann::json::array({{{"name", "piano"}, {"sounds", piano.sounds}, {"notes", list}}})));
  ASSERT_GT(heard.size(), static_cast<size_t>(10 * kRate));
  LoudnessMeter meter(kRate);
  meter.add(heard.data(), heard.size());
  TruePeakMeter peak;
  peak.add(heard.data(), heard.size());
  // Amplitude to decibels: a peak of 1 is 0 dB and a peak of 0.5 is about -6 dB.
  const double peak_db = 20 * std::log10(peak.peak());
  // The peak is measured after lossy encoding, which can move it a little, hence the half decibel
  // of room.
  EXPECT_LE(peak_db, MelodyRender::kPeakCeilingDb + 0.5);
  // A peak near the ceiling means the level may have been held back by it, leaving the file
  // quieter than the target. The loudness is compared only when the peak leaves room.
  if (peak_db < MelodyRender::kPeakCeilingDb - 0.5) {
    EXPECT_NEAR(meter.integrated(), MelodyRender::kTargetLufs, 0.5);
  }
  float tail = 0;
  // The last 5 ms must stay below 0.01, which is -40 dB.
  for (size_t i = heard.size() - kRate / 200; i < heard.size(); ++i)
    tail = std::max(tail, std::fabs(heard[i]));
  EXPECT_LT(tail, 0.01f);
}

TEST(MelodyScoreTest, MalformedKeepArgumentsHoldNoScore) {
  using nlohmann::json;
  // Two sounds, so the keys that exist are 0 and 1.
  const json sounds = {"sound/a.ogg", "sound/b.ogg"};
  // Each case spoils one part of a request: no instruments, no notes, a key or step out of range,
  // a value of the wrong type, or no sounds.
  const json cases[] = {
      json::array(),
      json::array({{{"name", "x"}, {"sounds", sounds}, {"notes", json::array()}}}),
      json::array({{{"name", "x"}, {"sounds", sounds}, {"notes", {{0, 2}}}}}),  // no such key
      json::array({{{"name", "x"}, {"sounds", sounds}, {"notes", {{901, 0}}}}}),
      json::array({{{"name", "x"}, {"sounds", sounds}, {"notes", {{-1, 0}}}}}),
      json::array({{{"name", "x"}, {"sounds", sounds}, {"notes", {{"0", 0}}}}}),
      json::array({{{"name", 3}, {"sounds", sounds}, {"notes", {{0, 0}}}}}),
      json::array({{{"name", "x"}, {"sounds", json::array()}, {"notes", {{0, 0}}}}}),
  };
  for (const json& c : cases) EXPECT_FALSE(services::melodyScore(c).has_value()) << c.dump();
  // A restarted recording's steps go back: they are played in time order.
  const auto score = services::melodyScore(
      json::array({{{"name", "x"}, {"sounds", sounds}, {"notes", {{30, 0}, {3, 1}}}}}));
  ASSERT_TRUE(score.has_value());
  // The note given second, [3, 1], comes out first because its step is earlier.
  EXPECT_EQ(score->notes.front().sound, 1);
  EXPECT_EQ(score->notes.front().frame, 3 * kStepFrames);
}

// ------------------------------------------------------------------ shelves

// A data folder that is full: every write fails.
class FullFiles final : public Files {
 public:
  // With nothing to read and no name taken, the shelf is free to use the first name it tries, so
  // the lack of room is what stops it.
  std::optional<std::string> read(std::string_view) override { return std::nullopt; }
  bool write(std::string_view, std::string_view) override { return false; }
  bool exists(std::string_view) override { return false; }
  bool remove(std::string_view) override { return true; }
  // Less than the 26 bytes the shelf test below tries to keep.
  std::optional<uint64_t> freeBytes() override { return 10; }
};

TEST(MelodyShelfTest, KeepsNewFilesBesideOldOnesAndSaysWhyWhenItCannot) {
  using Status = services::ShelfResult::Status;
  testing::TempDir dir("tt-melody-shelf");
  platform::DiskFiles files(dir.path());
  auto data = services::dataFolderShelf(files);
  // This shelf reports a path relative to the data folder, while the folder shelf further down
  // reports the full path.
  EXPECT_EQ(data->keep("tune", "one").where, "melodies/tune.ogg");
  EXPECT_EQ(data->keep("tune", "two").where, "melodies/tune 2.ogg");
  // The second keep under the same name took a number, and the first file still has its own bytes.
  EXPECT_EQ(files.read("melodies/tune.ogg"), "one");

  const std::filesystem::path music = dir.path() / "Music" / "Tinytunes";
  auto folder = services::folderShelf(music);
  EXPECT_EQ(folder->keep("tune", "one").where, (music / "tune.ogg").string());
  EXPECT_EQ(folder->keep("tune", "two").where, (music / "tune 2.ogg").string());
  std::ifstream first(music / "tune.ogg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "one");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(music), {}), 2)
      << "a temporary file was left behind";

  // A file where the folder should be: it cannot be made.
  std::ofstream(dir.path() / "blocked") << "x";
  // "blocked" is a regular file, so no folder can be made beneath it.
  EXPECT_EQ(services::folderShelf(dir.path() / "blocked" / "Tinytunes")->keep("tune", "x").status,
            Status::kNoFolder);
  FullFiles full;
  EXPECT_EQ(services::dataFolderShelf(full)->keep("tune", "bytes beyond the free room").status,
            Status::kNoRoom);
}

// Where the desktop keeps melodies: the music folder the user's session
// names, else ~/Music; its Tinytunes folder.
TEST(MelodyShelfTest, TheDesktopFolderFollowsTheUsersMusicFolder) {
  testing::TempDir home("tt-melody-home");
  const auto env = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    // The value is copied, because the pointer from getenv may not survive the setenv calls that
    // follow.
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // The environment belongs to the whole process, so the old values are put back at the end for
  // the tests that run later. The order here must match names below.
  const std::optional<std::string> saved[] = {env("HOME"), env("XDG_MUSIC_DIR"),
                                              env("XDG_CONFIG_HOME")};
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME unset, the settings folder is .config in the home folder, which is now
  // the temporary one.
  const std::filesystem::path config = home.path() / ".config";
  std::filesystem::create_directories(config);
  // The first case sets both sources, to show that the variable wins over the file. In the second,
  // the desktop line must be passed over and $HOME filled in.
  const struct {
    const char* name;
    const char* music_env;  // nullptr: unset
    const char* user_dirs;  // nullptr: no user-dirs.dirs
    std::filesystem::path expected;
  } cases[] = {
      {"the session's variable", "/srv/tunes", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n",
       "/srv/tunes/Tinytunes"},
      {"user-dirs.dirs", nullptr, "XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
       home.path() / "Musik" / "Tinytunes"},
      {"neither", nullptr, nullptr, home.path() / "Music" / "Tinytunes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.music_env) {
      ::setenv("XDG_MUSIC_DIR", c.music_env, 1);
    } else {
      ::unsetenv("XDG_MUSIC_DIR");
    }
    // Drops the file of the case before; otherwise "neither" would still find Musik.
    std::filesystem::remove(config / "user-dirs.dirs");
    if (c.user_dirs) std::ofstream(config / "user-dirs.dirs") << c.user_dirs;
    // EXPECT and not ASSERT: a failed ASSERT would return here and leave the changed environment
    // behind.
    EXPECT_EQ(services::musicFolder(), c.expected);
  }
  const char* names[] = {"HOME", "XDG_MUSIC_DIR", "XDG_CONFIG_HOME"};
  for (size_t i = 0; i < std::size(names); ++i) {
    if (saved[i]) {
      ::setenv(names[i], saved[i]->c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace tt::audio

// ---------------------------------------------------------------- scenario

namespace tt::game {
namespace {

using testing::GrownUps;

// Records three notes on the piano in a session of its own, in `dir`.
void recordOnThePiano(const std::filesystem::path& dir, const std::vector<int>& keys) {
  // The session is local to this function, so it has ended by the time the caller starts another
  // on the same folder. That is the restart the scenarios rely on. A failed ASSERT leaves only
  // this function, so callers check HasFatalFailure before going on.
  platform::RunConfig c;
  c.data_dir = dir;
  c.connection_ready_frame = c.remote_config_frame = -1;
  app::Session session(c);
  ASSERT_TRUE(testing::bootToMenu(session));
  ASSERT_TRUE(testing::moveTo(session, session.app().ids.firstRoom));
  World& w = session.world();
  testing::Fingers fingers(session);
  const Entity& rec = testing::existing(w.first(w.types().find("recordButton")), "recordButton");
  fingers.touchAt(0, rec.x, rec.y);
  fingers.lift(0);
  // Recording does not have to start at the touch itself: up to 40 steps are allowed for
  // soundRecord to turn on. Keys pressed earlier could be missed.
  for (int i = 0; i < 40 && !session.app().g.soundRecord; ++i) fingers.step();
  ASSERT_TRUE(session.app().g.soundRecord);
  for (int k : keys) {
    const Entity& key = testing::existing(
        w.first(w.types().find(kPianoKeys[static_cast<size_t>(k)].button)), "piano key");
    fingers.touchAt(0, key.x, key.y);
    fingers.step();
    fingers.lift(0);
    // Time between the keys, so that each note gets a step of its own.
    fingers.steps(20);
  }
  // Left running, the recording ends by itself at 30 s.
  for (int i = 0; i < kRecordSteps + 30 && session.app().g.soundRecord; ++i) fingers.step();
  ASSERT_FALSE(session.app().g.soundRecord);
  // Each note takes four characters, three for the step and one for the key, so three keys make
  // 12.
  ASSERT_EQ(session.app().g.soundSequence.size(), 4 * keys.size());
}

// Presses the pill and steps until a dialog of the melody opens; its kind
// and detail line.
std::pair<std::string, std::string> keep(GrownUps& m) {
  m.press(testing::existing(m.one<btnKeepMelody>(), "keep pill"));
  // The melody is made over many steps, so the dialog is waited for, up to 600 of them. A dialog
  // already open would be returned at once, so close it before calling this again. On a timeout
  // both strings are empty and the caller's comparison fails.
  for (int i = 0; i < 600; ++i) {
    if (const dlg* d = m.one<dlg>()) return {d->name, d->detail};
    m.step();
  }
  return {};
}

// The order is fixed: the gate must be open before its right answer can be pressed, and the result
// tells whether the parental room was reached.
bool intoTheCorner(GrownUps& m) {
  if (!m.ready() || !m.openGate()) return false;
  m.press(testing::existing(m.answer(true), "right answer"));
  return testing::stepUntilSettledOn(m.session(), m.app().ids.rm_parental);
}

TEST(MelodyKeepsakeScenario, APianoRecordingSurvivesARestartAndIsKeptTwiceFromTheCorner) {
  testing::TempDir dir("tt-keepsake");
  const std::vector<int> keys = {0, 4, 7};
  recordOnThePiano(dir.path(), keys);
  if (::testing::Test::HasFatalFailure()) return;

  // A second run on the folder the recording was made in; it shares nothing with the first but the
  // files on disk.
  GrownUps m(1024, 575, 1, true, SystemKind::kWindows, dir.path());
  ASSERT_TRUE(intoTheCorner(m));
  const std::optional<KeptMelody> kept = load_kept_melody(m.app());
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->room, m.app().ids.firstRoom);

  const auto [kind, where] = keep(m);
  EXPECT_EQ(kind, "melody_kept");
  EXPECT_TRUE(where.starts_with("melodies/Tinytunes ") && where.ends_with(" piano.ogg")) << where;
  // The detail line of the dialog doubles as the path of the file within the data folder.
  const std::optional<std::string> file = m.platform().files().read(where);
  ASSERT_TRUE(file.has_value());
  const std::vector<float> heard = audio::decodeMono(*file);
  ASSERT_FALSE(heard.empty());
  // The melody plays: each recorded note is at its step.
  const platform::AssetFolder folder(platform::defaultAssetsDir());
  const std::string_view seq = kept->sequence;
  for (size_t at = 0; at < seq.size(); at += 4) {
    // Reads one note of the sequence: "0454" would be step 45, key 4.
    const int step = std::stoi(std::string(seq.substr(at, 3)));
    const int key = seq[at + 3] - '0';
    const std::vector<float> source = audio::decodeMono(
        folder
            .readAsset("sound/" + std::string(kPianoKeys[static_cast<size_t>(key)].sound) + ".ogg")
            .value_or(""));
    ASSERT_FALSE(source.empty());
    const int64_t expected = step * audio::kStepFrames;
    // The same onset check as in the render test, now on the file the game itself kept.
    const int64_t found =
        audio::bestMatch(heard, std::span<const float>(source.data(), audio::kRate / 20),
                         expected - audio::kRate / 20, expected + audio::kRate / 20);
    EXPECT_LE(std::abs(found - expected), audio::kRate / 100) << "note at step " << step;
  }

  // The first dialog must be gone before the next keep, which would otherwise take it for its own.
  dialog_ok(m.app());
  m.step(2);
  const auto [again, second] = keep(m);
  EXPECT_EQ(again, "melody_kept");
  EXPECT_NE(second, where);
  // Asked again in the same session, the keeper arrives at a name already taken, so the new file
  // gets a number.
  EXPECT_TRUE(second.ends_with(" piano 2.ogg")) << second;
  EXPECT_EQ(m.platform().files().read(where), file) << "the first file was replaced";
}

// A shelf that answers as a full disk or a folder that cannot be written.
class RefusingShelf final : public services::MelodyShelf {
 public:
  explicit RefusingShelf(services::ShelfResult::Status status) : status_(status) {}
  // Nothing is written and the reason is handed straight back, without a path.
  services::ShelfResult keep(std::string_view, std::string_view) override { return {status_, {}}; }

 private:
  services::ShelfResult::Status status_;
};

// Each way a keep can fail ends in its own dialog for the parent, with no
// file left; a recording gone bad since the corner opened says there is
// none.
TEST(MelodyKeepsakeScenario, EachFailureTellsTheParentInItsOwnDialog) {
  using Status = services::ShelfResult::Status;
  const struct {
    const char* name;
    std::optional<Status> shelf;  // nullopt: the recording is damaged instead
    const char* dialog;
  } cases[] = {
      {"full disk", Status::kNoRoom, "melody_no_room"},
      {"unwritable folder", Status::kNoFolder, "melody_no_folder"},
      {"recording damaged", std::nullopt, "melody_none"},
  };
  // Recorded once and copied for each case, because a recording runs through its full length of
  // steps.
  testing::TempDir recorded("tt-keepsake-fail");
  recordOnThePiano(recorded.path(), {2});
  if (::testing::Test::HasFatalFailure()) return;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case, so the check for a melodies folder cannot see what another case left.
    testing::TempDir dir("tt-keepsake-fail-run");
    std::filesystem::copy(recorded.path() / std::string(kMelodyFile),
                          dir.path() / std::string(kMelodyFile));
    GrownUps m(1024, 575, 1, true, SystemKind::kWindows, dir.path());
    if (c.shelf) {
      // Installed before the corner is opened, so that the press on the pill reaches the refusing
      // shelf.
      m.platform().addService(std::make_unique<services::MelodyKeeper>(
          std::make_unique<RefusingShelf>(*c.shelf),
          [&m](std::string_view path) { return m.platform().readAsset(path); }));
    }
    ASSERT_TRUE(intoTheCorner(m));
    // Damaged only after the corner has opened: with a bad file from the start there would be no
    // pill to press.
    if (!c.shelf) std::ofstream(dir.path() / std::string(kMelodyFile)) << "damaged";
    EXPECT_EQ(keep(m).first, c.dialog);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "melodies"));
  }
}

// Malformed results of the service change nothing they cannot name.
TEST(MelodyKeepsakeScenario, MalformedResultsAreReadSafely) {
  testing::TempDir dir("tt-keepsake-malformed");
  recordOnThePiano(dir.path(), {1});
  if (::testing::Test::HasFatalFailure()) return;
  GrownUps m(1024, 575, 1, true, SystemKind::kWindows, dir.path());
  ASSERT_TRUE(intoTheCorner(m));
  // Each note has one value of the wrong type: a number for the event, text for the progress, null
  // for the reason and a number for the path.
  const nlohmann::json notes[] = {
      {{"service", "melody"}, {"event", 5}},
      {{"service", "melody"}, {"event", "progress"}, {"done", "half"}},
      {{"service", "melody"}, {"event", "failed"}, {"reason", nullptr}},
      {{"service", "melody"}, {"event", "kept"}, {"where", 3}},
  };
  for (const nlohmann::json& n : notes) {
    m.platform().notify(n);
    m.step(2);
  }
  const dlg* d = m.one<dlg>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name, "melody_kept");
  // The path was a number, so the dialog still opens but names no file.
  EXPECT_EQ(d->detail, "");
  // The pill must be ready for another press once the notes have been handled.
  EXPECT_FALSE(testing::existing(m.one<btnKeepMelody>(), "keep pill").busy);
}

// Without a recording, or with a damaged one, the corner shows no pill.
TEST(MelodyKeepsakeScenario, NoPillWithoutAWholeRecording) {
  const struct {
    const char* name;
    const char* content;  // nullptr: no file
  } cases[] = {{"none", nullptr}, {"garbage", "not a map"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir("tt-keepsake-none");
    // Written before the game starts, so the file is already bad when it is first read. The
    // temporary stream closes at the end of the statement, which puts the bytes on disk in time.
    if (c.content) std::ofstream(dir.path() / std::string(kMelodyFile)) << c.content;
    GrownUps m(1024, 575, 1, true, SystemKind::kWindows, dir.path());
    ASSERT_TRUE(intoTheCorner(m));
    EXPECT_EQ(m.count<btnKeepMelody>(), 0);
    if (c.content) {
      // The unreadable file is kept under a new name rather than deleted.
      EXPECT_TRUE(std::filesystem::exists(dir.path() / (std::string(kMelodyFile) + ".damaged")));
    }
  }
}

}  // namespace
}  // namespace tt::game
