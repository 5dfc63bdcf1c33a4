// Recording input as a script: lines read back as written, merged moves
// replay to the same input, and a headless run's screenshot line.
#include "platform/sdl/recorder.h"
#include "app/command_line.h"
#include "platform/sdl/input_mapper.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tt::sdl {
namespace {

using platform::ScriptAction;
using platform::TouchAction;

// Sets both coordinates even when the pointer is up, so down=false gives a move to a place, unlike
// the bare lift in the next test, which names only its pointer.
TouchAction touch(int k, bool down, float x, float y) {
  TouchAction t;
  t.pointer = k;
  t.down = down;
  t.x = x;
  t.y = y;
  return t;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares text, not structs: each action is formatted, parsed and formatted again, and both lines
// must be equal.
TEST(RecorderTest, EveryActionReadsBackAsWritten) {
  TouchAction lift;
  lift.pointer = 4;
  const ScriptAction actions[] = {
      touch(0, true, 300, 400),
      touch(2, false, 0.1f, 574.25f),
      lift,
      platform::KeyAction{"back"},
      platform::NotifyAction{{{"service", "packs"}, {"status", "error"}}},
      platform::SetAction{false, "de"},
      platform::DumpAction{},
      platform::ScreenshotAction{"shots/menu.png"},
      platform::QuitAction{},
  };
  for (const ScriptAction& a : actions) {
    const std::string line = platform::formatStep({7, 0, a});
    const platform::ParsedScript parsed = platform::parseScript(line);
    // Fatal checks, because the lines below read steps[0].
    ASSERT_FALSE(parsed.error) << line << ": " << parsed.error->reason;
    ASSERT_EQ(parsed.script.steps.size(), 1u);
    EXPECT_EQ(parsed.script.steps[0].frame, 7u);
    EXPECT_EQ(platform::formatStep(parsed.script.steps[0]), line);
  }
  // A screenshot needs a path: an empty string and a value that is no string are both refused.
  EXPECT_TRUE(platform::parseScript("{\"frame\":0,\"screenshot\":\"\"}").error);
  EXPECT_TRUE(platform::parseScript("{\"frame\":0,\"screenshot\":true}").error);
}

// Applies actions frame by frame, as a session does, and keeps the input
// of every frame.
std::vector<InputState> play(const std::vector<std::vector<ScriptAction>>& frames) {
  // One InputState lives through all frames, so a pointer held in one frame is still known in the
  // next. beginFrame() comes before the frame's actions, and the copy is taken after the last of
  // them.
  InputState input;
  std::vector<InputState> seen;
  for (const auto& actions : frames) {
    input.beginFrame();
    for (const ScriptAction& a : actions) {
      if (const auto* t = std::get_if<TouchAction>(&a)) applyTouch(input, *t, 1024, 575);
      if (const auto* k = std::get_if<platform::KeyAction>(&a)) applyKey(input, *k);
    }
    seen.push_back(input);
  }
  return seen;
}

// Positions are compared exactly: both sides went through the same applyTouch(), so any difference
// comes from the recording.
bool same(const InputState& a, const InputState& b) {
  for (size_t k = 0; k < a.pointers.size(); ++k) {
    const PointerState &p = a.pointers[k], &q = b.pointers[k];
    if (p.x != q.x || p.y != q.y || p.held != q.held || p.pressed != q.pressed ||
        p.released != q.released)
      return false;
  }
  return a.back == b.back && a.tab == b.tab && a.home == b.home;
}

// The comparison is per frame, not per step: the recorder may leave out positions in between, but
// each frame must end with the same positions, held state, press and release marks, and keys.
TEST(RecorderTest, MergedMovesReplayToTheSameInputEveryFrame) {
  const std::vector<std::vector<ScriptAction>> frames = {
      // hovering, then a press and a drag within one frame
      {touch(0, false, 5, 5), touch(0, false, 6, 6), touch(0, true, 10, 10), touch(0, true, 20, 20),
       touch(0, true, 30, 30)},
      // two fingers moving in turn, then a tap that goes down and up
      {touch(1, true, 100, 100), touch(0, true, 31, 31), touch(1, true, 101, 101),
       touch(0, true, 32, 32), touch(2, true, 50, 50), touch(2, false, 51, 51)},
      {},
      // moves around a lift and a new press of the same pointer
      {touch(0, true, 40, 40), touch(0, false, 41, 41), touch(0, true, 42, 42),
       touch(0, true, 43, 43), platform::KeyAction{"tab"}},
      {touch(0, true, 44, 44), touch(0, true, 45, 45), touch(0, true, 46, 46)},
  };
  testing::TempDir dir("tt-record");
  const auto path = dir.path() / "session.jsonl";
  size_t actions = 0;
  {
    // The recorder's block closes before the file is read, so its destructor has run by then.
    Recorder recorder;
    ASSERT_TRUE(recorder.open(path.string()));
    // The frame without actions is ended too, as in a session.
    for (size_t f = 0; f < frames.size(); ++f) {
      for (const ScriptAction& a : frames[f]) recorder.add(f, a);
      actions += frames[f].size();
      recorder.endFrame();
    }
    // Takes the index of the last frame, here 4, not the count of 5; the quit step is expected on
    // that frame.
    recorder.finish(frames.size() - 1);
  }
  const platform::ParsedScript parsed = platform::parseScript(readAll(path));
  ASSERT_FALSE(parsed.error) << parsed.error->reason;
  ASSERT_TRUE(parsed.script.endsWithQuit());
  EXPECT_EQ(parsed.script.steps.back().frame, frames.size() - 1);
  // The frames hold 5 + 6 + 0 + 5 + 3 = 19 actions. The steps read back include the added quit, so
  // fewer than 19 means that at least two moves were merged.
  EXPECT_LT(parsed.script.steps.size(), actions);  // moves were merged

  // Sized by the recorded frames, not by the steps, so the empty frame 2 keeps its place and still
  // gets its beginFrame(). A step's frame is used directly as the index and must stay below 5.
  std::vector<std::vector<ScriptAction>> replayed(frames.size());
  for (const platform::ScriptStep& s : parsed.script.steps)
    if (!std::holds_alternative<platform::QuitAction>(s.action))
      replayed[s.frame].push_back(s.action);
  const std::vector<InputState> want = play(frames), got = play(replayed);
  for (size_t f = 0; f < frames.size(); ++f) EXPECT_TRUE(same(want[f], got[f])) << "frame " << f;
}

TEST(RecorderTest, AHeadlessScreenshotIsATraceLineAfterItsFrame) {
  testing::TempDir dir("tt-shot");
  const auto script = dir.path() / "s.jsonl";
  // The unnamed stream is destroyed at the end of this statement, which writes the file out before
  // the run reads it.
  std::ofstream(script)
      << "{\"frame\":3,\"screenshot\":\"menu.png\"}\n{\"frame\":4,\"quit\":true}\n";
  std::ostringstream out, err;
  const int code = app::runCommandLine(
      {"--headless", "--script", script.string(), "--trace", "-", "--data-dir",
       (dir.path() / "data").string(), "--date", "2026-01-01T12:00:00", "--device-lang", "en"},
      out, err);
  ASSERT_EQ(code, 0) << err.str();
  // The newline is part of the search, so nothing may follow the path on the line.
  EXPECT_NE(out.str().find("{\"frame\":3,\"screenshot\":\"menu.png\"}\n"), std::string::npos);
  // A headless run only reports the picture: no file may appear in the working directory or beside
  // the script.
  EXPECT_FALSE(std::filesystem::exists("menu.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "menu.png"));
}

}  // namespace
}  // namespace tt::sdl
