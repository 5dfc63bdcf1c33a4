// One scripted session, hashed: any change of timing or of what the game
// reports anywhere in it changes the hash. When a change is meant, run the
// test, check the new trace is right, and take the new value.
#include "app/headless_session.h"
#include "game/base/state_dump.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tt {
namespace {

uint64_t fnv1a(uint64_t h, std::string_view text) {
  for (const unsigned char c : text) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

uint64_t runScriptedSession() {
  testing::TempDir dir("tt-determinism");
  platform::RunConfig config;
  config.system = SystemKind::kAndroid;
  config.data_dir = dir.path();
  config.device_lang = "de";
  config.start_time = DateTime::fromCivil(2026, 3, 1, 9, 30, 0);
  config.seed = 42;
  app::Session session(config);
  session.platform().trace().setKeep(true);
  session.platform().trace().setDebug(true);
  session.boot();
  for (int f = 0; f < 420; ++f) {
    session.step([f](headless::HeadlessPlatform& p) {
      if (f % 37 == 5)
        p.touch(f % 5, static_cast<float>(40 + f), static_cast<float>(300 - f / 2), true);
      if (f % 37 == 9) p.release(f % 5);
      if (f == 260) p.key("back");
      if (f == 300) p.notify({{"service", "update"}, {"event", "Flexible_close"}});
    });
  }
  uint64_t h = 0xCBF29CE484222325ull;
  for (const std::string& line : session.platform().trace().lines()) h = fnv1a(h, line + "\n");
  return fnv1a(h, game::dumpState(session.app()).dump());
}

TEST(DeterminismTest, ScriptedSessionHashIsStable) {
  const uint64_t first = runScriptedSession();
  EXPECT_EQ(first, runScriptedSession()) << "two identical sessions differ";
  constexpr uint64_t kExpected = 0xacba8512317a1069;
  EXPECT_EQ(first, kExpected) << "session hash changed: 0x" << std::hex << first;
}

}  // namespace
}  // namespace tt
