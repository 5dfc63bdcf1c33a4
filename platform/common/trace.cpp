#include "platform/common/trace.h"

#include "engine/json_depth.h"

namespace tt::platform {
namespace {
constexpr std::string_view kTooDeep = "(JSON nested too deep)";
}  // namespace

void Trace::write(uint64_t frame, std::string_view key, TraceLine value, TraceLine more) {
  if (!active()) return;
  // Printing recurses per level: a value too deep to have been read is not
  // printed (plain values need no look).
  if (value.is_structured() && !jsonDepthWithin(value)) value = kTooDeep;
  if (more.is_structured() && !jsonDepthWithin(more)) more = nullptr;
  TraceLine line;
  line["frame"] = frame;
  line[std::string(key)] = std::move(value);
  if (more.is_object())
    for (auto& [k, v] : more.items()) line[k] = v;
  // Replace invalid UTF-8 rather than throw: the trace must never stop a run.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (out_) *out_ << text << '\n';
  if (keep_) lines_.push_back(std::move(text));
}

}  // namespace tt::platform
