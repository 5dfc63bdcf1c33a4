#include "platform/services/analytics_outbox.h"

#include "engine/json_depth.h"

#include <vector>

namespace tt::services {

namespace {

// A line of an earlier run worth keeping: one JSON object.
bool keptLine(std::string_view line) {
  return !line.empty() && line.front() == '{' && jsonDepthWithin(line) && Json::accept(line);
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

AnalyticsOutbox::AnalyticsOutbox(Files* files, size_t max_bytes, size_t reserve_bytes)
    : files_(files), max_bytes_(max_bytes), slack_(max_bytes / 64), reserve_bytes_(reserve_bytes) {}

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
  const FileRead file = files_->readFile(kFile);
  if (file.status == ReadStatus::kUnreadable) {
    disk_ok_ = false;  // left as it is; the files refuse to replace it
    return;
  }
  // A link or a pipe in its place: replaced by a regular file.
  bool tidy = file.status != ReadStatus::kDamaged;  // the file holds exactly the lines kept
  std::vector<size_t> starts;                       // where each kept line begins in the file
  std::vector<size_t> untidy_at;                    // where each line not kept (or unended) begins
  std::string_view rest = file.bytes;
  while (!rest.empty()) {
    const size_t start = file.bytes.size() - rest.size();
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const bool kept = keptLine(line);
    if (!kept || end == std::string_view::npos) {
      tidy = false;  // rewritten without it, or with its line break
      untidy_at.push_back(start);
    }
    if (!kept) continue;
    starts.push_back(start);
    bytes_ += line.size() + 1;
    lines_.emplace_back(line).push_back('\n');
  }
  if (bytes_ > max_bytes_) {
    dropOldestTo(max_bytes_ - slack_);
    tidy = false;
  }
  if (tidy || (roomFor(bytes_) && rewrite())) return;
  // No room for a copy: cut the dropped lines off in place. The queue is the
  // file again only when nothing untidy is left in the kept part.
  const size_t cut = lines_.empty() ? file.bytes.size() : starts[starts.size() - lines_.size()];
  disk_ok_ = file.status == ReadStatus::kOk && files_->dropFront(kFile, cut) &&
             (untidy_at.empty() || untidy_at.back() < cut);
}

bool AnalyticsOutbox::roomFor(size_t bytes) const {
  const std::optional<uint64_t> free = files_->freeBytes();
  return !free || *free >= reserve_bytes_ + bytes;
}

void AnalyticsOutbox::append(std::string line) {
  if (!loaded_) loadExisting();
  if (bytes_ + line.size() > max_bytes_) return compact(std::move(line));
  if (onDisk()) {
    if (!roomFor(line.size())) return;  // dropped: the saved maps need the room
    if (!files_->append(kFile, line)) {
      // Also when a link or a pipe took the file's place: the replace puts a
      // regular file there. Without room for it the report is dropped.
      lines_.push_back(std::move(line));
      bytes_ += lines_.back().size();
      if (roomFor(bytes_) && rewrite()) return;
      bytes_ -= lines_.back().size();
      lines_.pop_back();
      return;
    }
  }
  bytes_ += line.size();
  lines_.push_back(std::move(line));
}

void AnalyticsOutbox::compact(std::string line) {
  // The newest always stays, even if oversized.
  const size_t before = bytes_;
  const size_t room = max_bytes_ - slack_;
  dropOldestTo(line.size() < room ? room - line.size() : 0);
  const size_t dropped = before - bytes_;
  bytes_ += line.size();
  lines_.push_back(std::move(line));
  if (!onDisk() || (roomFor(bytes_) && rewrite())) return;
  // No room for a copy: cut the oldest off in place, then add the newest
  // when the reserve allows.
  if (!files_->dropFront(kFile, dropped)) {
    disk_ok_ = false;  // never longer than before, so still within the bound
    return;
  }
  if (roomFor(lines_.back().size()) && files_->append(kFile, lines_.back())) return;
  bytes_ -= lines_.back().size();
  lines_.pop_back();
}

void AnalyticsOutbox::dropOldestTo(size_t bytes) {
  while (bytes_ > bytes && !lines_.empty()) {
    bytes_ -= lines_.front().size();
    lines_.pop_front();
  }
}

bool AnalyticsOutbox::rewrite() {
  if (!files_) return true;
  std::string text;
  text.reserve(bytes_);
  for (const std::string& l : lines_) text += l;
  return files_->write(kFile, text);
}

}  // namespace tt::services
