#include "platform/services/analytics_outbox.h"

namespace tt::services {

namespace {

// A line of an earlier run worth keeping: one JSON object.
bool keptLine(std::string_view line) {
  return !line.empty() && line.front() == '{' && Json::accept(line);
}

}  // namespace

std::optional<AnalyticsReport> analyticsReport(std::string_view call, const Json& args) {
  if (!args.is_array() || args.empty() || !args[0].is_string()) return std::nullopt;
  const bool with_doc = args.size() > 1;
  if (with_doc && !args[1].is_string()) return std::nullopt;
  if (call == "report_event" && with_doc) return std::nullopt;
  if (call == "report_event_json" && !with_doc) return std::nullopt;
  if (call != "report_event" && call != "report_event_json" && call != "event") return std::nullopt;
  AnalyticsReport report{args[0].get_ref<const std::string&>(), std::nullopt};
  if (with_doc) report.doc = args[1].get_ref<const std::string&>();
  return report;
}

AnalyticsOutbox::AnalyticsOutbox(Files* files, size_t max_bytes)
    : files_(files), max_bytes_(max_bytes), slack_(max_bytes / 64) {}

Json AnalyticsOutbox::call(std::string_view call, const Json& args, Outbox&) {
  const std::optional<AnalyticsReport> report = analyticsReport(call, args);
  if (!report) return nullptr;
  // "event" first, as the line is documented.
  nlohmann::ordered_json line = {{"event", report->event}};
  if (report->doc) line["doc"] = *report->doc;
  // Replaced, not thrown: broken UTF-8 from a caller never stops the game.
  append(line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
  return nullptr;
}

void AnalyticsOutbox::loadExisting() {
  loaded_ = true;
  if (!files_) return;
  const std::optional<std::string> text = files_->read(kFile);
  if (!text) return;
  bool tidy = true;  // the file holds exactly the lines kept
  std::string_view rest = *text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (end == std::string_view::npos) tidy = false;  // no line break: rewritten with one
    if (!keptLine(line)) {
      tidy = false;
      continue;
    }
    bytes_ += line.size() + 1;
    lines_.emplace_back(line).push_back('\n');
  }
  if (bytes_ > max_bytes_) {
    dropOldestTo(max_bytes_ - slack_);
    tidy = false;
  }
  if (!tidy) rewrite();
}

void AnalyticsOutbox::append(std::string line) {
  if (!loaded_) loadExisting();
  if (bytes_ + line.size() <= max_bytes_) {
    bytes_ += line.size();
    if (files_) files_->append(kFile, line);
    lines_.push_back(std::move(line));
    return;
  }
  // The newest always stays, even if oversized.
  const size_t room = max_bytes_ - slack_;
  dropOldestTo(line.size() < room ? room - line.size() : 0);
  bytes_ += line.size();
  lines_.push_back(std::move(line));
  rewrite();
}

void AnalyticsOutbox::dropOldestTo(size_t bytes) {
  while (bytes_ > bytes && !lines_.empty()) {
    bytes_ -= lines_.front().size();
    lines_.pop_front();
  }
}

void AnalyticsOutbox::rewrite() {
  if (!files_) return;
  std::string text;
  text.reserve(bytes_);
  for (const std::string& l : lines_) text += l;
  files_->write(kFile, text);
}

}  // namespace tt::services
