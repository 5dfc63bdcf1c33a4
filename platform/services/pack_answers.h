// What both sound-pack services (the frame-clocked stand-in and the one on
// the real client) share of the calls' shape.
#pragma once

#include "platform/services/service.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tt::services {

// The call's first argument when it is a text.
inline std::optional<std::string> firstText(const Json& args) {
  if (!args.is_array() || args.empty() || !args[0].is_string()) return std::nullopt;
  return args[0].get<std::string>();
}

// The answer as the service gives it: a JSON text, not an object.
inline Json answer(std::string_view r) {
  return Json(Json{{"r", r}}.dump());
}

}  // namespace tt::services
