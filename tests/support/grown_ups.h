// A headless session for the grown-ups' side of the menu: the parental gate
// and the parent corner. Taps are in layout units through the view; the
// trace is kept, so tests read events, sounds, addresses and files from it.
#pragma once

#include "app/headless_session.h"
#include "game/menus/parental_gate.h"
#include "tests/support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tt::testing {

// Frames from a tap on a btn to its activation handler, the tap's included.
inline constexpr int kPressFrames = 9;

// The open gate's answer button showing `right` ? the sum : some other
// number; nullptr when no gate is open.
game::gate_answer_btn* gateAnswer(World& world, bool right);

class GrownUps {
 public:
  // A session of `system` at `window_w` x `window_h`, device events off, seed
  // `seed`; booted and settled on the menu. Its data folder is `data_dir`,
  // or a fresh one of its own.
  explicit GrownUps(int window_w = 1024, int window_h = 575, uint64_t seed = 1, bool online = true,
                    SystemKind system = SystemKind::kWindows,
                    const std::filesystem::path& data_dir = {});

  app::Session& session() { return *s_; }
  headless::HeadlessPlatform& platform() { return s_->platform(); }
  game::App& app() { return s_->app(); }
  World& world() { return s_->world(); }
  game::Globals& g() { return app().g; }
  bool ready() const { return ready_; }

  template <class T>
  T* one() {
    return static_cast<T*>(world().first(world().types().idOf<T>()));
  }
  template <class T>
  int count() {
    return world().count(world().types().idOf<T>());
  }

  // Pointer 0 goes down and up at layout point (x, y) within one frame.
  void tap(float x, float y);
  void tapOn(const Entity& e) { tap(e.x, e.y); }
  // Taps a button and steps until its activation handler has run.
  void press(const Entity& e);
  void backKey();
  void step(int n = 1) { s_->steps(n); }

  // Presses the menu's parent-corner button; the gate it opens (nullptr,
  // with a test failure, when none opens).
  game::captcha* openGate();
  // The gate's answer button showing `right` ? the sum : some other number.
  game::gate_answer_btn* answer(bool right);

  // Trace lines that have `key`, in order.
  std::vector<nlohmann::json> trace(std::string_view key);
  // Parameter texts of the "other" analytics events, in order.
  std::vector<std::string> otherEvents();
  void clearTrace() { platform().trace().clearLines(); }
  // setting.json as saved in the data folder.
  nlohmann::json savedSettings();

 private:
  TempDir dir_{"tt-grown-ups"};
  std::unique_ptr<app::Session> s_;
  bool ready_ = false;
};

}  // namespace tt::testing
