// Installing packs: hostile archives are refused with nothing written, and an
// install killed at any moment leaves the old pack or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>

#include "tests/packs/pack_fixture.h"
#include "tests/support/temp_dir.h"

namespace tt::packs::test {
namespace {
namespace fs = std::filesystem;
using Type = ArchiveEntry::Type;

struct Hostile {
  const char* name;
  std::vector<ArchiveEntry> entries;
  InstallResult expected;
};

std::vector<ArchiveEntry> goodThen(ArchiveEntry bad) {
  std::vector<ArchiveEntry> entries = voicePack("de");
  entries.push_back(std::move(bad));
  return entries;
}

std::vector<ArchiveEntry> tinyFiles(int count) {
  std::vector<ArchiveEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) entries.push_back({"f" + std::to_string(i), "x"});
  return entries;
}

// The case's name in test listings, not its bytes.
void PrintTo(const Hostile& c, std::ostream* os) {
  *os << c.name;
}

class HostileArchiveTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileArchiveTest, IsRefusedAndNothingIsWritten) {
  const Hostile& h = GetParam();
  tt::testing::TempDir dir("packs-hostile");
  const fs::path root = dir.path() / "data";
  PackStore store(root);
  const std::string archive = makeArchive(h.entries);
  InstallLimits limits;
  limits.max_bytes = 1 << 20;
  std::string detail;
  EXPECT_EQ(store.install(entryFor("sound/de", archive), archive, limits, nullptr, detail),
            h.expected)
      << detail;
  EXPECT_FALSE(store.isReady("sound/de"));
  // Nothing outside staging, and staging is gone.
  EXPECT_EQ(filesUnder(dir.path()), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists("/etc/x"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileArchiveTest,
    ::testing::Values(
        Hostile{"dot_dot", goodThen({"../x", "escaped"}), InstallResult::refused_entry},
        Hostile{"dot_dot_inside", goodThen({"a/../../x", "escaped"}), InstallResult::refused_entry},
        Hostile{"absolute", goodThen({"/etc/x", "escaped"}), InstallResult::refused_entry},
        Hostile{"symlink", goodThen({"x", "/etc/passwd", Type::symlink}),
                InstallResult::refused_entry},
        Hostile{"symlink_folder_then_file",
                {{"d", "/tmp", Type::symlink}, {"d/x", "escaped"}},
                InstallResult::refused_entry},
        Hostile{"hardlink", goodThen({"x", "hello.ogg", Type::hardlink}),
                InstallResult::refused_entry},
        Hostile{"forged_marker", goodThen({".complete", ""}), InstallResult::refused_entry},
        Hostile{"hundred_thousand_files", tinyFiles(100'000), InstallResult::too_many_entries},
        Hostile{"too_many_bytes", goodThen({"big.ogg", std::string((1 << 20) + 1, 'x')}),
                InstallResult::too_large},
        // Signed, and nothing the game could read from it.
        Hostile{"no_entries", {}, InstallResult::incomplete},
        Hostile{"no_manifest", {{"hello.ogg", "a voice"}}, InstallResult::incomplete},
        Hostile{"manifest_names_a_missing_sound",
                {{"hello.ogg", "a voice"},
                 {"sounds.json", R"({"hello":{"path":"hello.ogg"},"cat":{"path":"cat.ogg"}})"}},
                InstallResult::incomplete},
        Hostile{"manifest_not_a_map",
                {{"hello.ogg", "a voice"}, {"sounds.json", "[]"}},
                InstallResult::incomplete}),
    [](const auto& c) { return std::string(c.param.name); });

// --- links in the pack folders ---

TEST(PackStoreLinkTest, RecoveryAndInstallsNeverFollowALink) {
  tt::testing::TempDir dir("packs-links");
  const fs::path root = dir.path() / "data";
  const fs::path outside = dir.path() / "users-own";
  // What recovery removes inside its own folder: a language folder with no
  // marker, a staging leftover, an old pack.
  for (const char* f : {"de/letter.txt", "fr/song.ogg", ".stage-it/x", ".old-es/y"}) {
    fs::create_directories((outside / f).parent_path());
    std::ofstream(outside / f) << "the user's own " << f;
  }
  const std::map<std::string, std::string> before = packFiles(outside);
  ASSERT_EQ(before.size(), 4u);
  fs::create_directories(root);

  struct Case {
    const char* name;
    fs::path link;  // made a link to `outside`
  };
  for (const Case& c :
       {Case{"the pack folder", root / "sound"}, Case{"a language's folder", root / "sound/de"},
        Case{"a staging folder", root / "sound/.stage-de"},
        Case{"an old pack", root / "sound/.old-de"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "sound");
    fs::create_directories(c.link.parent_path());
    fs::create_directory_symlink(outside, c.link);
    // A marker where the link points: not a ready pack of ours either.
    std::ofstream(outside / PackStore::kMarker) << "";
    PackStore store(root);
    EXPECT_FALSE(store.isReady("sound/de"));
    store.recover();
    fs::remove(outside / PackStore::kMarker);
    EXPECT_EQ(packFiles(outside), before);

    const std::string archive = makeArchive(voicePack("de"));
    std::string detail;
    fs::remove_all(root / "sound");
    fs::create_directories(c.link.parent_path());
    fs::create_directory_symlink(outside, c.link);
    ASSERT_EQ(store.install(entryFor("sound/de", archive), archive, {}, nullptr, detail),
              InstallResult::ok)
        << detail;
    EXPECT_TRUE(store.isReady("sound/de"));
    EXPECT_FALSE(fs::is_symlink(root / "sound"));
    EXPECT_FALSE(fs::is_symlink(root / "sound/de"));
    EXPECT_EQ(packFiles(outside), before);
  }
}

// --- the room the saved files need ---

// A disk with g_free_bytes free before the install: what the install has
// written under its folder is taken from it.
uint64_t g_free_bytes = 0;
std::optional<uint64_t> freeBytes(const fs::path& folder) {
  uint64_t used = 0;
  for (const auto& [name, bytes] : packFiles(folder)) used += bytes.size();
  return g_free_bytes - std::min(used, g_free_bytes);
}

TEST(PackStoreRoomTest, AnInstallLeavesTheSavedFilesTheirReserve) {
  tt::testing::TempDir dir("packs-room");
  const std::string archive = makeArchive(withNoise(voicePack("de"), 80'000));
  const IndexEntry entry = entryFor("sound/de", archive);
  const struct {
    uint64_t free;
    InstallResult expected;
  } cases[] = {
      {120'000, InstallResult::no_room},  // it fits, but would eat into the reserve
      {70'000, InstallResult::no_room},
      {InstallLimits{}.reserve_bytes + 200'000, InstallResult::ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    PackStore store(dir.path());
    store.setFreeSpace(freeBytes);
    g_free_bytes = c.free;
    std::string detail;
    EXPECT_EQ(store.install(entry, archive, {}, nullptr, detail), c.expected) << detail;
    EXPECT_EQ(store.isReady("sound/de"), c.expected == InstallResult::ok);
    if (c.expected != InstallResult::ok) {
      EXPECT_EQ(filesUnder(dir.path()), std::vector<std::string>{});
    }
  }
}

// --- an install killed at any moment ---

int g_kill_at_step = 0;  // the forked child's probe reads it
void killAtStep(int step) {
  if (step == g_kill_at_step) ::raise(SIGKILL);
}

// In a child process: installs `archive`, either killed by its probe at
// `kill_step` or by a timer after `kill_after`, and never returns.
[[noreturn]] void installAndDie(const fs::path& root, const IndexEntry& entry,
                                const std::string& archive, int kill_step,
                                std::chrono::nanoseconds kill_after) {
  PackStore store(root);
  if (kill_step > 0) {
    g_kill_at_step = kill_step;
    store.setStepProbe(killAtStep);
  } else {
    sigevent ev{};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = SIGKILL;
    timer_t timer;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(kill_after.count() / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(kill_after.count() % 1'000'000'000) + 1;
    if (::timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0 ||
        ::timer_settime(timer, 0, &when, nullptr))
      ::_exit(3);
  }
  std::string detail;
  const InstallResult r = store.install(entry, archive, InstallLimits{}, nullptr, detail);
  ::_exit(r == InstallResult::ok ? 0 : 4);
}

TEST(PackStoreKillTest, AKilledInstallLeavesTheOldPackOrTheNewOneNeverAMix) {
  tt::testing::TempDir dir("packs-kill");
  const fs::path root = dir.path();
  const std::string old_archive = makeArchive(voicePack("old"));
  std::vector<ArchiveEntry> new_entries = voicePack("new");
  new_entries.push_back({"goat.ogg", "a line only the new pack has"});
  const std::string new_archive = makeArchive(new_entries);
  const IndexEntry old_entry = entryFor("sound/de", old_archive);
  const IndexEntry new_entry = entryFor("sound/de", new_archive);
  std::map<std::string, std::string> old_files, new_files;
  for (const ArchiveEntry& e : voicePack("old")) old_files[e.name] = e.content;
  for (const ArchiveEntry& e : new_entries) new_files[e.name] = e.content;

  // How long a whole install takes, and how many steps it has, with a pack
  // to replace: the range the kills are drawn from.
  static int steps = 0;
  std::chrono::nanoseconds duration{};
  {
    tt::testing::TempDir scratch("packs-kill-measure");
    PackStore store(scratch.path());
    std::string detail;
    ASSERT_EQ(store.install(old_entry, old_archive, {}, nullptr, detail), InstallResult::ok);
    store.setStepProbe([](int step) { steps = std::max(steps, step); });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(store.install(new_entry, new_archive, {}, nullptr, detail), InstallResult::ok);
    duration = std::chrono::steady_clock::now() - start;
  }
  ASSERT_GT(steps, 2);

  std::mt19937 random(14);
  constexpr int kRuns = 120;
  int saw_old = 0, saw_new = 0;
  for (int run = 0; run < kRuns; ++run) {
    // Half the runs replace a pack, half install one where there was none.
    const bool had_old = run % 4 < 2;
    PackStore store(root);
    fs::remove_all(root / "sound");
    std::string detail;
    if (had_old) {
      ASSERT_EQ(store.install(old_entry, old_archive, {}, nullptr, detail), InstallResult::ok);
    }
    // Even runs stop at each step in turn; odd ones at a random moment.
    const int kill_step = run % 2 == 0 ? 1 + (run / 2) % steps : 0;
    const auto kill_after = std::chrono::nanoseconds(
        std::uniform_int_distribution<int64_t>(0, duration.count() * 3 / 2)(random));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) installAndDie(root, new_entry, new_archive, kill_step, kill_after);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

    PackStore next_start(root);
    next_start.recover();
    const std::map<std::string, std::string> files = packFiles(root / "sound/de");
    const bool is_new = next_start.isReady("sound/de") && files == new_files;
    const bool is_old = had_old ? next_start.isReady("sound/de") && files == old_files
                                : !fs::exists(root / "sound/de");
    EXPECT_TRUE(is_new || is_old) << "run " << run << ", step " << kill_step;
    saw_new += is_new;
    saw_old += is_old;
    for (const std::string& f : filesUnder(root / "sound"))
      EXPECT_TRUE(f.starts_with("de/")) << "left over after recovery: " << f;
  }
  // The kills fell on both sides of the moment the new pack takes over.
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 0);
}

}  // namespace
}  // namespace tt::packs::test
