/*
 * Boots a session to the menu, moves it to the music screen under test and starts the tests with
 * an empty trace.
 */
#include "tests/support/music_screen.h"

#include "tests/support/boot.h"

namespace tt::testing {

namespace {

platform::RunConfig configFor(const std::filesystem::path& dir) {
  platform::RunConfig c;
  c.system = SystemKind::kWindows;
  c.data_dir = dir;
  return c;
}

}  // namespace

MusicScreenTest::MusicScreenTest(std::string_view tag, ScreenId game::Ids::*screen,
                                 std::string_view sound_prefix)
    : dir_(tag), session_(configFor(dir_.path())), prefix_(sound_prefix) {
  // takePlays reads kept lines, so without this it would find no notes.
  session_.platform().trace().setKeep(true);
  bootToMenu(session_);
  const ScreenId target = app().ids.*screen;
  moveTo(session_, target);
  screen_name_ = std::string(world().screens().name(target));
  session_.platform().trace().clearLines();
}

Entity& MusicScreenTest::entityOf(std::string_view type) {
  Entity* e = world().first(world().types().find(type));
  EXPECT_NE(e, nullptr) << type << " is not on " << screen_name_;
  return e ? *e : dummy_;
}

}  // namespace tt::testing
