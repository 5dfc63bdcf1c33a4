// Scenario scripts: JSON lines of timed input and device changes.
//
// The format is a stable interface (README, "Scenario runs"): QA records and
// replays sessions with it. A script is checked as a whole before a run, so a
// bad line never surfaces halfway through one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tt::platform {

// The last frame a script may name: a day of play at 30 frames a second. A
// run that long is no test; a frame past it is a typo or an attack that
// would keep the run going for ever.
inline constexpr uint64_t kMaxScriptFrame = 30ull * 60 * 60 * 24;

// Pointer `pointer` (0-4) goes down at / moves to window pixel (x, y), or
// lifts; a lift without a position lifts where the pointer is.
struct TouchAction {
  int pointer = 0;
  bool down = false;
  std::optional<float> x, y;  // both or neither
};
struct KeyAction {
  std::string key;  // "back", "tab", "home"
};
struct NotifyAction {
  nlohmann::json notification;  // an object with a string "service"
};
struct SetAction {
  std::optional<bool> online;
  std::optional<std::string> device_lang;
};
struct DumpAction {};
struct QuitAction {};
// The window's picture at the end of the frame, after drawing, as PNG; a
// headless run writes a trace line instead.
struct ScreenshotAction {
  std::string file;
};

using ScriptAction = std::variant<TouchAction, KeyAction, NotifyAction, SetAction, DumpAction,
                                  QuitAction, ScreenshotAction>;

struct ScriptStep {
  uint64_t frame = 0;  // applied just before that frame's handlers
  int line = 0;        // 1-based line of the script text
  ScriptAction action;
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

struct Script {
  std::vector<ScriptStep> steps;  // in the order they apply
  bool endsWithQuit() const;
};

struct ParsedScript {
  Script script;
  std::optional<ScriptError> error;  // set: the script is refused as a whole
};

// Never throws; the first bad line is the error.
ParsedScript parseScript(std::string_view text);

// One script line for `step` (no line break), as parseScript reads it back.
std::string formatStep(const ScriptStep& step);

// Two lower-case ASCII letters, as device languages are given.
bool isLanguageCode(std::string_view code);

}  // namespace tt::platform
