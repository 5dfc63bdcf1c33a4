/*
 * Turns scenario text into script steps, one JSON object per line, and a step back into such a
 * line. parseScript splits the text and keeps the rules that span lines, parseStep checks one line
 * and finds its single action, and parseAction hands it to that action's parser, which fills in
 * the step. Reasons for refusal travel up as strings, where empty means success, and the first one
 * ends the parse. formatStep goes the other way, with Formatter adding the action's members after
 * the frame.
 */
#include "platform/common/script.h"

#include "engine/json_depth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace tt::platform {
namespace {

using Json = nlohmann::json;

// parseAction treats a name it has no branch for as a flag, and parseFlag takes anything but
// "dump" for a quit. A name added here therefore needs its own branch there.
constexpr std::array<std::string_view, 7> kActions = {"touch", "key",  "notify",    "set",
                                                      "dump",  "quit", "screenshot"};
constexpr std::array<std::string_view, 3> kTouchMembers = {"x", "y", "down"};

bool isAction(std::string_view name) {
  return std::find(kActions.begin(), kActions.end(), name) != kActions.end();
}

// The carriage return counts as blank, so an empty line ending in CR LF is skipped too.
bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string inQuotes(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// One line as JSON. Duplicate member names are refused: the parser would
// keep the last one silently, which hides a second action or frame.
std::optional<Json> parseJson(std::string_view text, std::string& error) {
  // The parser keeps its own stack, but copying and printing a value recurse
  // per level.
  if (!jsonDepthWithin(text)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  // One set per object still open, so names clash only within the same object:
  // {"frame":1,"notify":{"service":"a","frame":2}} passes, while a second "frame" beside the first
  // does not.
  std::vector<std::set<std::string>> open;  // member names of the objects being read
  std::optional<std::string> duplicate;
  // The callback only watches. It returns true throughout because false would make the parser drop
  // the value. A duplicate is noted and reading goes on, so a syntax error further along is
  // reported in its place.
  const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) open.emplace_back();
    if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
    if (event == Json::parse_event_t::key && !open.empty() && parsed.is_string() &&
        !open.back().insert(parsed.get<std::string>()).second && !duplicate)
      duplicate = parsed.get<std::string>();
    return true;
  };
  try {
    Json value = Json::parse(text.begin(), text.end(), watch);
    if (duplicate) {
      error = "member " + inQuotes(*duplicate) + " given twice";
      return std::nullopt;
    }
    return value;
  } catch (const Json::parse_error& e) {
    // The column counts bytes, so a character of several bytes earlier in the line moves it by
    // more than one.
    error = "not valid JSON (at column " + std::to_string(e.byte) + ")";
  } catch (const std::exception&) {
    // A number too large for a double, such as 1e999, ends here: the library throws its
    // out_of_range for it, which carries no byte position.
    error = "not valid JSON";
  }
  return std::nullopt;
}

// The members other than "frame" and the action must be allowed for it.
std::string checkMembers(const Json& line, std::string_view action) {
  // parseStep has already refused a second action, so what is left is either a touch's own member
  // or a stray. An "x" beside "key" is refused here rather than ignored.
  for (const auto& [name, value] : line.items()) {
    if (name == "frame" || name == action) continue;
    const bool allowed = action == "touch" && std::find(kTouchMembers.begin(), kTouchMembers.end(),
                                                        name) != kTouchMembers.end();
    if (!allowed) return "unknown member " + inQuotes(name) + " for " + std::string(action);
  }
  return {};
}

// Like the other action parsers, relies on parseStep having found the member: operator[] on a
// const object must not be given a missing name. `out` is assigned only after the last check, so a
// refused line leaves it as it was.
std::string parseTouch(const Json& line, ScriptAction& out) {
  const Json& k = line["touch"];
  // An unsigned value past int64_t's range wraps to a negative one, so 18446744073709551615 reads
  // as -1 and is refused as well. A fraction, even 1.0, is not an integer to the library.
  if (!k.is_number_integer() || k.get<int64_t>() < 0 || k.get<int64_t>() > 4)
    return "\"touch\" must be a pointer number 0-4";
  TouchAction touch;
  touch.pointer = k.get<int>();
  const auto down = line.find("down");
  if (down == line.end()) return "touch needs \"down\"";
  if (!down->is_boolean()) return "\"down\" must be true or false";
  touch.down = down->get<bool>();
  for (const char* axis : {"x", "y"}) {
    const auto v = line.find(axis);
    if (v == line.end()) continue;
    // Past a float's range it would be infinite, and a recording could not
    // write it back.
    if (!v->is_number()) return inQuotes(axis) + " must be a number";
    if (!std::isfinite(v->get<float>())) return inQuotes(axis) + " is out of range";
    (axis[0] == 'x' ? touch.x : touch.y) = v->get<float>();
  }
  // A touch going up may leave out both coordinates, but not one: "down":false with only "x" fails
  // the second check.
  if (touch.down && (!touch.x || !touch.y)) return "a touch going down needs \"x\" and \"y\"";
  if (touch.x.has_value() != touch.y.has_value()) return "\"x\" and \"y\" go together";
  out = touch;
  return {};
}

std::string parseKey(const Json& line, ScriptAction& out) {
  const Json& k = line["key"];
  if (!k.is_string() || (k != "back" && k != "tab" && k != "home"))
    return "\"key\" must be \"back\", \"tab\" or \"home\"";
  out = KeyAction{k.get<std::string>()};
  return {};
}

std::string parseNotify(const Json& line, ScriptAction& out) {
  const Json& n = line["notify"];
  if (!n.is_object() || !n.contains("service") || !n["service"].is_string())
    return "\"notify\" must be an object with a string \"service\"";
  // The whole object is kept, and only "service" has been checked. Other members pass through as
  // they are.
  out = NotifyAction{n};
  return {};
}

std::string parseSet(const Json& line, ScriptAction& out) {
  const Json& s = line["set"];
  if (!s.is_object() || s.empty())
    return "\"set\" must be an object with \"online\" or \"device_lang\"";
  SetAction set;
  // Both settings may be changed by one line. As the object is not empty and unknown names are
  // refused, an accepted action has at least one of them.
  for (const auto& [name, value] : s.items()) {
    if (name == "online") {
      if (!value.is_boolean()) return "\"online\" must be true or false";
      set.online = value.get<bool>();
    } else if (name == "device_lang") {
      if (!value.is_string() || !isLanguageCode(value.get<std::string>()))
        return "\"device_lang\" must be two lower-case letters";
      set.device_lang = value.get<std::string>();
    } else {
      return "unknown member " + inQuotes(name) + " of \"set\"";
    }
  }
  out = set;
  return {};
}

// "dump" and "quit" carry no data; only true is meaningful.
std::string parseFlag(const Json& line, std::string_view action, ScriptAction& out) {
  // Compared as JSON values, so 1 and "true" are not equal to true and are refused.
  const Json& v = line[std::string(action)];
  if (v != true) return inQuotes(action) + " must be true";
  if (action == "dump")
    out = DumpAction{};
  else
    out = QuitAction{};
  return {};
}

// A plain file name or path; where it lands is the run's working folder.
std::string parseScreenshot(const Json& line, ScriptAction& out) {
  const Json& f = line["screenshot"];
  if (!f.is_string() || f.get<std::string>().empty())
    return "\"screenshot\" must be a file name, e.g. \"shot.png\"";
  // An escaped NUL would cut the name the file gets short of the one traced.
  const std::string& name = f.get_ref<const std::string&>();
  // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 name would be negative
  // there, and so count as below 0x20.
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return "\"screenshot\" must be a file name without control characters";
  out = ScreenshotAction{f.get<std::string>()};
  return {};
}

std::string parseAction(const Json& line, std::string_view action, ScriptAction& out) {
  // Checked first, so a stray member is reported ahead of a bad value in the action itself.
  if (std::string e = checkMembers(line, action); !e.empty()) return e;
  if (action == "touch") return parseTouch(line, out);
  if (action == "key") return parseKey(line, out);
  if (action == "notify") return parseNotify(line, out);
  if (action == "set") return parseSet(line, out);
  if (action == "screenshot") return parseScreenshot(line, out);
  return parseFlag(line, action, out);
}

using OrderedJson = nlohmann::ordered_json;

// Visitor for std::visit with one overload per kind of action; a kind without one does not
// compile. It writes into the caller's object, and members are printed in the order they are
// added.
struct Formatter {
  OrderedJson& line;

  void operator()(const TouchAction& t) const {
    line["touch"] = t.pointer;
    // Without a full pair neither is written, which parseTouch accepts for a touch going up. Each
    // float widens to a double exactly: 0.1f prints as 0.10000000149011612 and reads back as the
    // same float.
    if (t.x && t.y) {
      line["x"] = *t.x;
      line["y"] = *t.y;
    }
    line["down"] = t.down;
  }
  void operator()(const KeyAction& k) const { line["key"] = k.key; }
  // Copying recurses per level; a note deeper than a script may hold
  // (one delivered by a device, say) keeps only its service.
  void operator()(const NotifyAction& n) const {
    if (jsonDepthWithin(n.notification)) {
      // Going through text converts the note to the ordered type. The replace handler turns
      // invalid UTF-8 into U+FFFD, where the default one would throw.
      line["notify"] = OrderedJson::parse(
          n.notification.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } else {
      // A missing or non-string service still becomes a string, the type parseNotify requires.
      const auto service = n.notification.find("service");
      line["notify"] = {{"service", service != n.notification.end() && service->is_string()
                                        ? service->get<std::string>()
                                        : std::string()}};
    }
  }
  void operator()(const SetAction& s) const {
    OrderedJson set = OrderedJson::object();
    if (s.online) set["online"] = *s.online;
    if (s.device_lang) set["device_lang"] = *s.device_lang;
    line["set"] = std::move(set);
  }
  void operator()(const DumpAction&) const { line["dump"] = true; }
  void operator()(const QuitAction&) const { line["quit"] = true; }
  void operator()(const ScreenshotAction& s) const { line["screenshot"] = s.file; }
};

// Reads one non-blank line into `step` (frame and action).
std::string parseStep(std::string_view text, ScriptStep& step) {
  // The JSON reader would end the text at a NUL and ignore the rest.
  if (text.find('\0') != std::string_view::npos) return "a NUL byte in the line";
  std::string error;
  const std::optional<Json> line = parseJson(text, error);
  if (!line) return error;
  if (!line->is_object()) return "not a JSON object";

  const auto frame = line->find("frame");
  if (frame == line->end()) return "missing \"frame\"";
  // The library stores 5 as unsigned, -1 as signed and 5.0 as floating point, so this one test
  // refuses both negative numbers and fractions.
  if (!frame->is_number_unsigned()) return "\"frame\" must be a non-negative integer";
  step.frame = frame->get<uint64_t>();
  if (step.frame > kMaxScriptFrame)
    return "\"frame\" must be at most " + std::to_string(kMaxScriptFrame) +
           " (a day at 30 frames a second)";

  // Both views point at names owned by `line`, which outlives them. `stranger` keeps the first
  // unknown name and matters only when there is no action; beside one, checkMembers reports it.
  std::string_view action, stranger;
  int actions = 0;
  for (const auto& [name, value] : line->items()) {
    if (name == "frame") continue;
    if (isAction(name)) {
      ++actions;
      action = name;
    } else if (stranger.empty()) {
      stranger = name;
    }
  }
  if (actions > 1) return "more than one action on a line";
  if (actions == 0) return stranger.empty() ? "no action" : "unknown action " + inQuotes(stranger);
  return parseAction(*line, action, step.action);
}

}  // namespace

// The result is a single line, as parseScript needs: no indentation is asked for, and a newline
// inside a string is escaped. The step's source line number is not written.
std::string formatStep(const ScriptStep& step) {
  OrderedJson line;
  line["frame"] = step.frame;
  std::visit(Formatter{line}, step.action);
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool isLanguageCode(std::string_view code) {
  return code.size() == 2 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool Script::endsWithQuit() const {
  // Nothing may follow the frame of a quit, so any quit ends the script.
  return std::any_of(steps.begin(), steps.end(), [](const ScriptStep& s) {
    return std::holds_alternative<QuitAction>(s.action);
  });
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript result;
  std::optional<uint64_t> quit_frame;
  int number = 0;
  while (!text.empty()) {
    // Blank lines count too, so the number in an error matches the one an editor shows.
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline: `end` is then npos, and the rest of the text is both
    // taken and removed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Also guards back() below, which needs a line that is not empty.
    if (isBlank(line)) continue;
    if (line.back() == '\r') line.remove_suffix(1);

    ScriptStep step;
    step.line = number;
    std::string reason = parseStep(line, step);
    // Equal frames are fine and keep their order in the text: 7, 7, 9 passes, while 7, 6 stops at
    // the 6. The frame is compared only once parseStep has succeeded, since before that it may not
    // have been read.
    if (reason.empty() && !result.script.steps.empty() &&
        step.frame < result.script.steps.back().frame)
      reason = "frame " + std::to_string(step.frame) + " comes after frame " +
               std::to_string(result.script.steps.back().frame) + " (frames out of order)";
    // Lines on the quit's own frame may still follow it: after a quit at frame 40, another step at
    // 40 is accepted and one at 41 is refused.
    if (reason.empty() && quit_frame && step.frame > *quit_frame)
      reason = "frame " + std::to_string(step.frame) + " comes after the quit at frame " +
               std::to_string(*quit_frame);
    if (!reason.empty()) {
      result.error = ScriptError{number, std::move(reason)};
      // A script with an error gives no steps at all, so the part before the bad line cannot be
      // run by mistake.
      result.script.steps.clear();
      return result;
    }
    // Must come before the push below, which moves the step away.
    if (std::holds_alternative<QuitAction>(step.action) && !quit_frame) quit_frame = step.frame;
    result.script.steps.push_back(std::move(step));
  }
  return result;
}

}  // namespace tt::platform
