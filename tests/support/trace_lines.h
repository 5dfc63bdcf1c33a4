// Reading back what a headless session traced.
#pragma once

#include "platform/common/trace.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tt::testing {

// The kept trace lines that have the member `key`, parsed, in order.
inline std::vector<nlohmann::json> traced(const platform::Trace& trace, std::string_view key) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : trace.lines()) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j.contains(key)) out.push_back(std::move(j));
  }
  return out;
}

}  // namespace tt::testing
