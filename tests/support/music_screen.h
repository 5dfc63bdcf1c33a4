// The shared fixture of the music-screen suites: a headless session settled
// on one music screen, fingers, and the notes it sounded.
#pragma once

#include "app/headless_session.h"
#include "engine/entity.h"
#include "game/base/app.h"
#include "tests/support/fingers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::testing {

class MusicScreenTest : public ::testing::Test {
 protected:
  // Boots to the menu and moves to the screen `screen` of the app's ids;
  // takePlays reports the sounds whose names start with `sound_prefix`.
  MusicScreenTest(std::string_view tag, ScreenId game::Ids::*screen, std::string_view sound_prefix);

  game::App& app() { return session_.app(); }
  World& world() { return session_.world(); }
  game::Globals& g() { return app().g; }
  uint64_t frame() const { return session_.nextFrame(); }  // of the next step

  // The first entity of `type`; a failure and a stand-in when there is none.
  Entity& entityOf(std::string_view type);

  // Puts finger `f` down on (or slides it onto) layout point (lx, ly), or
  // the middle of `e` as it stands now.
  void touchAt(int f, float lx, float ly) { fingers_.touchAt(f, lx, ly); }
  void touch(int f, const Entity& e) { touchAt(f, e.x, e.y); }
  void lift(int f) { fingers_.lift(f); }
  // One frame, with the touches asked for since the last one.
  void step() { fingers_.step(); }
  void steps(int n) { fingers_.steps(n); }

  // The screen's notes sounded since the last call, in order.
  std::vector<Play> takePlays() { return testing::takePlays(session_, prefix_); }

  TempDir dir_;
  app::Session session_;
  Fingers fingers_{session_};

 private:
  std::string screen_name_;
  std::string prefix_;
  Entity dummy_;
};

}  // namespace tt::testing
