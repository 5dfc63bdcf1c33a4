// A session played in the window with pushed events, recorded, replays
// headless with the same screens, analytics and sounds, frame for frame.
#include "app/command_line.h"
#include "app/headless_session.h"
#include "app/replay_command.h"
#include "tests/desktop/desktop_fixture.h"

#include <sstream>

namespace tt::sdl {
namespace {

// Writes the input every frame sees as a debug line, so the comparison
// shows input that went astray even where the game ignores it.
class InputProbe final : public Entity {
 public:
  void onFrame() override {
    const InputState& in = world().platform().input();
    std::string seen = "probe";
    for (const PointerState& p : in.pointers)
      if (p.held || p.pressed || p.released)
        seen += " " + std::to_string(p.x) + "," + std::to_string(p.y) + (p.held ? "h" : "") +
                (p.pressed ? "p" : "") + (p.released ? "r" : "");
    if (in.back) seen += " back";
    if (seen != last_) world().platform().debugLine(seen);
    last_ = seen;
  }

 private:
  std::string last_;
};

void addProbe(World& world) {
  const TypeId probe = world.types().add<InputProbe, void>("input_probe", {.persistent = true});
  ASSERT_NE(world.create(probe, 0, 0, 0), nullptr);
}

bool compared(const nlohmann::json& line) {
  for (const char* key : {"screen_start", "screen_end", "analytics", "sound_play", "sound_stop"})
    if (line.contains(key)) return true;
  return line.contains("log") && line["log"].get<std::string>().starts_with("probe");
}

// The headless run as the runner makes it, with the probe added.
std::vector<std::string> replay(const platform::RunOptions& o) {
  app::Session s(o.config);
  s.platform().trace().setKeep(true);
  s.platform().trace().setDebug(true);
  s.boot();
  addProbe(s.world());
  const auto& steps = o.script.steps;
  size_t next = 0;
  bool quit = false;
  for (uint64_t f = 0; !quit; ++f) {
    s.step([&](headless::HeadlessPlatform& p) {
      for (; next < steps.size() && steps[next].frame == f; ++next) {
        const platform::ScriptAction& a = steps[next].action;
        if (const auto* t = std::get_if<platform::TouchAction>(&a)) {
          if (t->x && t->y)
            p.touch(t->pointer, *t->x, *t->y, t->down);
          else
            p.release(t->pointer);
        }
        if (const auto* k = std::get_if<platform::KeyAction>(&a)) p.key(k->key);
        quit = quit || std::holds_alternative<platform::QuitAction>(a);
      }
    });
  }
  return s.platform().trace().lines();
}

std::vector<std::string> comparedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (compared(nlohmann::json::parse(l))) out.push_back(l);
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST_F(DesktopTest, ARecordedSessionReplaysHeadless) {
  testing::TempDir rec("tt-recording");
  options_.record = (rec.path() / "session.jsonl").string();
  Recorder recorder;
  ASSERT_TRUE(recorder.open(options_.record));
  open(1024, 575, &recorder);
  if (IsSkipped()) return;
  session_->platform().trace().setDebug(true);
  addProbe(session_->world());

  // Taps over the whole window, a drag with several moves per frame, a
  // hovering mouse, a two-finger touch and the device keys.
  SDL_FingerID finger = 1;
  for (int f = 0; f < 240; ++f) {
    if (f % 12 == 3) {
      const float x = 0.1f + 0.8f * static_cast<float>((f * 7) % 10) / 10.0f;
      const float y = 0.15f + 0.7f * static_cast<float>((f * 3) % 7) / 7.0f;
      push(fingerEvent(SDL_FINGERDOWN, finger, x, y));
      if (f % 24 == 3) push(fingerEvent(SDL_FINGERUP, finger, x, y));  // a tap in one frame
    }
    if (f % 12 == 5) push(fingerEvent(SDL_FINGERUP, finger++, 0.5f, 0.5f));
    if (f >= 100 && f < 110) {
      push(mouseMotion(300 + f, 200, false));
      push(mouseMotion(301 + f, 201, false));
    }
    if (f == 120) push(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300));
    if (f > 120 && f < 130)
      for (int m = 0; m < 3; ++m) push(mouseMotion(400 + f + m, 300 - m, true));
    if (f == 130) push(mouseButton(SDL_MOUSEBUTTONUP, 420, 290));
    if (f == 150) {
      push(fingerEvent(SDL_FINGERDOWN, 500, 0.3f, 0.5f));
      push(fingerEvent(SDL_FINGERDOWN, 501, 0.7f, 0.5f));
    }
    if (f == 155) {
      push(fingerEvent(SDL_FINGERUP, 500, 0.3f, 0.5f));
      push(fingerEvent(SDL_FINGERUP, 501, 0.7f, 0.5f));
    }
    if (f == 200) {
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_ESCAPE;
      push(key);
    }
    frame();
  }
  session_->finish();
  const std::vector<std::string> window_lines = comparedLines(session_->platform().trace().lines());
  ASSERT_FALSE(window_lines.empty());

  // The replay command the program prints, as given, into a fresh data
  // folder.
  std::vector<std::string> args = words(app::replayCommand(options_));
  ASSERT_EQ(args.front(), "tinytunes");
  args.erase(args.begin());
  testing::TempDir replay_data("tt-replay-data");
  args.insert(args.end(), {"--data-dir", replay_data.path().string()});
  std::ostringstream out, err;
  const app::CommandLine line = app::parseCommandLine(args, out, err);
  ASSERT_TRUE(line.options) << err.str();
  EXPECT_EQ(comparedLines(replay(*line.options)), window_lines);
}

}  // namespace
}  // namespace tt::sdl
