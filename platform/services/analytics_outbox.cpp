#include "platform/services/analytics_outbox.h"

#include <optional>
#include <string_view>

namespace tt::services {

namespace {

// The report line of a call; empty when the call or its arguments are not a
// report.
std::string reportLine(std::string_view call, const Json& args) {
  if (!args.is_array() || args.empty() || !args[0].is_string()) return {};
  const bool with_doc = args.size() > 1;
  if (with_doc && !args[1].is_string()) return {};
  if (call == "report_event" && with_doc) return {};
  if (call == "report_event_json" && !with_doc) return {};
  if (call != "report_event" && call != "report_event_json" && call != "event") return {};
  Json line = {{"event", args[0]}};
  if (with_doc) line["doc"] = args[1];
  // Replaced, not thrown: broken UTF-8 from a caller never stops the game.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(Files* files, size_t max_bytes)
    : files_(files), max_bytes_(max_bytes) {}

Json AnalyticsOutbox::call(std::string_view call, const Json& args, Outbox&) {
  std::string line = reportLine(call, args);
  if (!line.empty()) append(std::move(line));
  return nullptr;
}

// Reports queued by an earlier run stay ahead of this run's.
void AnalyticsOutbox::loadExisting() {
  loaded_ = true;
  if (!files_) return;
  const std::optional<std::string> text = files_->read(kFile);
  if (!text) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const size_t len = end == std::string_view::npos ? rest.size() : end + 1;
    std::string line(rest.substr(0, len));
    if (line.back() != '\n') line += '\n';
    bytes_ += line.size();
    lines_.push_back(std::move(line));
    rest.remove_prefix(len);
  }
}

void AnalyticsOutbox::append(std::string line) {
  if (!loaded_) loadExisting();
  bytes_ += line.size();
  lines_.push_back(std::move(line));
  // The oldest reports go first; the newest always stays, even if oversized.
  while (bytes_ > max_bytes_ && lines_.size() > 1) {
    bytes_ -= lines_.front().size();
    lines_.pop_front();
  }
  if (!files_) return;
  std::string text;
  text.reserve(bytes_);
  for (const std::string& l : lines_) text += l;
  files_->write(kFile, text);
}

}  // namespace tt::services
