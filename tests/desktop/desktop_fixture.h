// A game session in a hidden window, stepped by hand; skips the test when
// no display can be opened.
#pragma once

#include "app/desktop_session.h"
#include "app/runner.h"
#include "platform/sdl/window.h"
#include "tests/support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace tt::sdl {

// The options every desktop test pins: a fresh data folder, a fixed clock,
// seed and language.
platform::RunOptions pinnedOptions(const std::filesystem::path& data_dir);

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the window (skipping the test without a display) and the session,
  // closing any opened before.
  void open(int w = 1024, int h = 575, Recorder* recorder = nullptr);
  // Events pushed through SDL's queue, gathered and applied in one frame.
  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void frame() {
    session_->pollEvents();
    session_->step();
  }
  // One frame with a screenshot line of its own: the window's picture as
  // the session writes it for a script, read back. Empty without one.
  PixelBuffer frameWithScreenshot();
  // The window pixel of layout point (lx, ly) in the current view.
  SDL_FPoint windowPoint(float lx, float ly) const;
  const PointerState& pointer(int k) {
    return session_->platform().input().pointers[static_cast<size_t>(k)];
  }

  testing::TempDir data_{"tt-desktop-data"};
  testing::TempDir shots_{"tt-desktop-shots"};
  platform::RunOptions options_;
  std::ostringstream err_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<app::DesktopSession> session_;
};

SDL_Event fingerEvent(uint32_t type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1);
SDL_Event mouseButton(uint32_t type, int x, int y, uint32_t which = 0);
SDL_Event mouseMotion(int x, int y, bool left_held, uint32_t which = 0);

}  // namespace tt::sdl
