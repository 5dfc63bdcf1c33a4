#include "platform/common/trace.h"

namespace tt::platform {

void Trace::write(uint64_t frame, std::string_view key, TraceLine value, TraceLine more) {
  if (!active()) return;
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
